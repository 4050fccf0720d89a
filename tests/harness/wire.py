"""A cable between the machine and the peer that loses the frames it is told to."""
import contextlib
import socket
import threading


class LossyWire:
    def __init__(self, peer, lose):
        """`lose(frame, from_peer)` is asked about each Ethernet frame."""
        self.lost = []
        self._lose = lose
        self._listener = socket.create_server(("127.0.0.1", 0))
        self.cable = ["--link", str(self._listener.getsockname()[1])]
        threading.Thread(target=self._join, args=[peer.port], daemon=True).start()

    def _join(self, port):
        with self._listener, self._listener.accept()[0] as near, socket.create_connection(("127.0.0.1", port)) as far:
            threading.Thread(target=self._carry, args=[near, far, False], daemon=True).start()
            self._carry(far, near, True)

    def _carry(self, source, sink, from_peer):
        """QEMU sends each frame behind its length."""
        sink.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, True)
        with contextlib.suppress(OSError), source.makefile("rb") as frames:
            while length := frames.read(4):
                frame = frames.read(int.from_bytes(length, "big"))
                if self._lose(frame, from_peer):
                    self.lost.append(frame)
                else:
                    sink.sendall(length + frame)
