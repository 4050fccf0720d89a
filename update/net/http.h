// The HTTP/1.1 client: GET over a kept-alive connection, and over a new one once the server ends it. It knows no
// chunks, encodings or redirects.
#pragma once

#include "update/index_file.h"
#include "update/net/protocols.h"
#include "update/net/tcp4_pack.h"

inline constexpr EFI_STATUS kHttpFailure = ~EFI_STATUS{0};
inline constexpr size_t kMaxRequestPathLength = 127;

// What the server has said of the command connection.
enum class ConnectionUse {
  Fresh,     // No request has been sent on it.
  KeptOpen,  // It carried an answer, and the server keeps it for the next request.
  Ending,    // The server closes it after its answer, or an answer failed on it.
};

struct HTTPptr {
  Tcp4pack command;
  Tcp4pack second;  // For a data connection; no request needs one.
  EFI_HANDLE image_handle;
  // What opening the command connection again takes.
  EFI_HANDLE controller = nullptr;
  const EFI_IP4_IPCONFIG_DATA* routes = nullptr;
  ConnectionUse use = ConnectionUse::Fresh;

  UpdateIndex index;
  Buffer zip;
  Buffer image;
  std::u16string out_file_name;

  // The progress of the body being received; both are 0 at other times.
  uint64_t expected_length = 0;
  uint64_t received_length = 0;
  void (*while_waiting)() = nullptr;
};

// Always succeeds; the address is written only when the whole text is one.
EFI_STATUS StrToIPv4(const char16_t* text, uint8_t* address);

EFI_STATUS HTTPInit(KORU_HTTP_PROTOCOL* self, HTTPptr** http, const EFI_IPv4_ADDRESS* station,
                    const EFI_IPv4_ADDRESS* subnet_mask);
EFI_STATUS HTTPConnect(KORU_HTTP_PROTOCOL*, EFI_HANDLE controller, const EFI_IP4_IPCONFIG_DATA* routes, HTTPptr* http);
EFI_STATUS HTTPDisconnect(KORU_HTTP_PROTOCOL*, HTTPptr* http);
EFI_STATUS GET_Idx(KORU_HTTP_PROTOCOL*, HTTPptr* http, const char* host, const char* path);

// Whether the text can stand in a request without changing its meaning.
bool IsRequestWord(std::string_view text);
EFI_STATUS HTTP_GET(HTTPptr& http, std::string_view host, std::string_view path);
// Receives the body of a 200 response that states its length. Fails with EFI_CONNECTION_FIN or kHttpFailure.
EFI_STATUS HTTP_RecieveFile(HTTPptr& http, Tcp4pack& connection, size_t size_limit, Buffer& body);
// 0 without a status line.
uint32_t GetResponseCode(std::string_view text);

// GET on the command connection, and the body of its answer, which must be 200 and state its length. A connection that
// the server has ended, or said that it would end, is replaced first. The server may close a kept connection at any
// moment, so a request that finds it closed before any answer comes is sent once more, on a new one. Fails with
// EFI_CONNECTION_FIN or kHttpFailure.
EFI_STATUS HTTP_Fetch(HTTPptr& http, std::string_view host, std::string_view path, size_t size_limit, Buffer& body);
