/*
 * Serves a file tree in memory through the Simple File System protocol, with Block I/O on the same
 * handle. FileSystem owns the tree, a map from upper-cased path to node, which Write and
 * MakeDirectory fill directly. OpenVolume and Open hand out OpenFile objects, which hold a key
 * into that map, a position and the right to write, and which live until Close or Delete. The
 * status members and the media record are shared by all of them, so a change affects files that
 * are already open. The blocks are separate data: writing files does not alter them.
 */
#include "tests/firmware/file_system.h"

#include <algorithm>

#include "platform/base/byte_reader.h"
#include "platform/base/strings.h"
#include "tests/firmware/firmware.h"

namespace fake {
namespace {

constexpr uint32_t kBlockSize = 512;
constexpr uint64_t kEndOfFile = ~uint64_t{0};
constexpr uint64_t kReadWrite = EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE;

std::u16string KeyOf(std::u16string path) {
  std::transform(path.begin(), path.end(), path.begin(), ToUpper<char16_t>);
  return path;
}

// Node paths start with a backslash, so the parent of \A is the empty root path. For the root
// itself rfind finds nothing: it is its own parent, and npos + 1 wraps to 0 and gives an empty
// name.
std::u16string ParentOf(const std::u16string& path) { return path.substr(0, path.rfind(u'\\')); }
std::u16string NameOf(const std::u16string& path) { return path.substr(path.rfind(u'\\') + 1); }

// None for a path that leaves the root or holds a character that FAT forbids.
std::optional<std::u16string> Resolve(std::u16string path, std::u16string_view name) {
  if (name.find_first_of(u"\"*/:<>?|") != name.npos) return {};
  if (name.starts_with(u'\\')) path.clear();
  // From \EFI\BOOT, the name ..\A\.\B goes through \EFI and \EFI\A to \EFI\A\B. Empty parts are
  // skipped, so doubled and trailing backslashes do not matter.
  while (!name.empty()) {
    const auto part = name.substr(0, name.find(u'\\'));
    // The last part has no backslash behind it, hence the limit.
    name.remove_prefix(std::min(part.size() + 1, name.size()));
    if (part == u"..") {
      if (path.empty()) return {};
      path = ParentOf(path);
    } else if (!part.empty() && part != u".") {
      path.append(1, u'\\').append(part);
    }
  }
  return path;
}

// A record whose first member is its whole size, and a name behind its first `fixed` bytes.
template <class Record>
EFI_STATUS CopyOutWithName(Record record, size_t fixed, const std::u16string& name, size_t* size, void* buffer) {
  const std::u16string terminated = name + u'\0';
  // The size includes the terminator: a name of 5 characters adds 12 bytes to the fixed part.
  record.Size = fixed + ElementBytes(terminated).size();
  Bytes bytes(record.Size);
  std::copy_n(BytesOf(record).begin(), fixed, bytes.begin());
  std::copy_n(ElementBytes(terminated).begin(), bytes.size() - fixed, bytes.begin() + fixed);
  return CopyOut(bytes.data(), bytes.size(), size, buffer);
}

}  // namespace

// Derives from the protocol structure, so the pointer that the caller holds is the object itself
// and Self can cast it back. Nothing else owns it; Close and Delete free it.
class FileSystem::OpenFile : public EFI_FILE_PROTOCOL {
 public:
  OpenFile(FileSystem& system, std::u16string key, bool writable)
      : EFI_FILE_PROTOCOL{}, system_(system), key_(std::move(key)), writable_(writable) {
    ++system_.open_files_;
    Open = [](This self, auto... arguments) { return Self(self).OpenOther(arguments...); };
    Close = [](This self) {
      delete &Self(self);
      return EFI_SUCCESS;
    };
    // The unique_ptr frees the handle after Erase has run, even when the file could not be
    // deleted.
    Delete = [](This self) { return std::unique_ptr<OpenFile>(&Self(self))->Erase(); };
    Read = [](This self, size_t* size, void* buffer) { return Self(self).ReadNext(size, buffer); };
    Write = [](This self, size_t* size, const void* buffer) { return Self(self).WriteNext(size, buffer); };
    GetPosition = [](This self, uint64_t* position) {
      *position = Self(self).position_;
      return Self(self).Entry().directory ? EFI_UNSUPPORTED : EFI_SUCCESS;
    };
    SetPosition = [](This self, uint64_t position) {
      const Node& node = Self(self).Entry();
      if (node.directory && position) return EFI_UNSUPPORTED;
      // A position past the end is accepted here; reading there fails, and writing there fills the
      // gap with zeros. A directory takes only 0, which restarts its listing.
      Self(self).position_ = position == kEndOfFile ? node.contents.size() : position;
      return EFI_SUCCESS;
    };
    GetInfo = [](This self, auto... arguments) { return Self(self).Describe(arguments...); };
    SetInfo = [](This self, auto... arguments) { return Self(self).Change(arguments...); };
    Flush = [](This self) { return Self(self).writable_ ? Self(self).system_.write_status : EFI_ACCESS_DENIED; };
  }
  ~OpenFile() { --system_.open_files_; }

 private:
  static OpenFile& Self(This self) {
    // The file services all pass through here, which makes this one check cover them.
    RequireTpl(TPL_CALLBACK, "A file service");
    return *static_cast<OpenFile*>(self);
  }

  static EFI_STATUS DescribeNode(const Node& node, const std::u16string& name, size_t* size, void* buffer) {
    const uint64_t attribute = node.directory ? EFI_FILE_DIRECTORY : EFI_FILE_ARCHIVE;
    const EFI_FILE_INFO info{
        0, node.contents.size(), node.contents.size(), node.modified, node.modified, node.modified, attribute};
    return CopyOutWithName(info, sizeof(info), name, size, buffer);
  }

  Node& Entry() {
    if (!system_.nodes_.contains(key_)) Fault("a file is used after it was deleted through another handle");
    return system_.nodes_[key_];
  }

  std::vector<std::pair<std::u16string, const Node*>> Listing() {
    std::vector<std::pair<std::u16string, const Node*>> entries;
    // The root has neither entry, as on FAT.
    if (!key_.empty()) entries = {{u".", &Entry()}, {u"..", &system_.nodes_[ParentOf(key_)]}};
    for (const auto& [key, node] : system_.nodes_) {
      // The root counts as its own parent, so without the first test it would list itself.
      if (!key.empty() && ParentOf(key) == key_) entries.emplace_back(NameOf(node.path), &node);
    }
    return entries;
  }

  EFI_STATUS OpenOther(EFI_FILE_PROTOCOL** file, const char16_t* name, uint64_t mode, uint64_t attributes) {
    const bool creates = mode == (kReadWrite | EFI_FILE_MODE_CREATE);
    // Exactly three modes pass: read, read and write, and both with create.
    if (!file || !name || (mode != EFI_FILE_MODE_READ && mode != kReadWrite && !creates)) return EFI_INVALID_PARAMETER;
    if (EFI_ERROR(system_.open_status)) return system_.open_status;
    if (mode & EFI_FILE_MODE_WRITE && system_.media.ReadOnly) return EFI_WRITE_PROTECTED;
    const auto path = Resolve(Entry().path, name);
    if (!path) return EFI_NOT_FOUND;
    if (!system_.nodes_.contains(KeyOf(*path))) {
      const auto parent = system_.nodes_.find(KeyOf(ParentOf(*path)));
      // The direct parent must already be a directory. Create would make missing parents, which is
      // meant for tests and not for this service.
      if (!creates || parent == system_.nodes_.end() || !parent->second.directory) return EFI_NOT_FOUND;
      system_.Create(*path, attributes & EFI_FILE_DIRECTORY);
    }
    *file = new OpenFile(system_, KeyOf(*path), mode & EFI_FILE_MODE_WRITE);
    return EFI_SUCCESS;
  }

  EFI_STATUS Erase() {
    // A listing below the root starts with "." and "..", so more than two entries mean a directory
    // that is not empty. The result is a warning, which EFI_ERROR does not catch.
    if (!system_.media.MediaPresent || !writable_ || key_.empty() || Listing().size() > 2)
      return EFI_WARN_DELETE_FAILURE;
    system_.nodes_.erase(key_);
    return EFI_SUCCESS;
  }

  EFI_STATUS ReadNext(size_t* size, void* buffer) {
    if (EFI_ERROR(system_.read_status)) return system_.read_status;
    if (Entry().directory) return ReadDirectory(size, buffer);
    const Bytes& contents = Entry().contents;
    // Keeps the subtraction below from wrapping. Exactly at the end a read succeeds with size 0;
    // at position 8 of 10 bytes, a request for 4 yields 2.
    if (position_ > contents.size()) return EFI_DEVICE_ERROR;
    *size = std::min(*size, contents.size() - position_);
    std::copy_n(contents.begin() + position_, *size, static_cast<uint8_t*>(buffer));
    position_ += *size;
    return EFI_SUCCESS;
  }

  EFI_STATUS ReadDirectory(size_t* size, void* buffer) {
    const auto entries = Listing();
    if (position_ >= entries.size()) return CopyOut(nullptr, 0, size, buffer);
    const EFI_STATUS status = DescribeNode(*entries[position_].second, entries[position_].first, size, buffer);
    // For a directory the position counts entries. It stays put on failure, so the same entry is
    // offered again at the next read.
    position_ += !EFI_ERROR(status);
    return status;
  }

  EFI_STATUS Resize(uint64_t size) {
    // Change calls Resize first, so this also prevents the renaming of directories, whose children
    // are keyed by the old path.
    if (Entry().directory) return EFI_UNSUPPORTED;
    if (!writable_) return EFI_ACCESS_DENIED;
    if (EFI_ERROR(system_.write_status)) return system_.write_status;
    // The file's own bytes count as used, so they are added back. With a capacity of 100, 30 bytes
    // here and 50 elsewhere, the limit is 30 + 20 = 50.
    if (size > Entry().contents.size() + system_.FreeSpace()) return EFI_VOLUME_FULL;
    Entry().contents.resize(size);
    Entry().modified = Firmware().rtc.Now();
    return EFI_SUCCESS;
  }

  EFI_STATUS WriteNext(size_t* size, const void* buffer) {
    // Cleared before it runs, so a hook that writes does not call itself. It runs ahead of the
    // checks, so what it changes already affects this write.
    if (system_.before_write) std::exchange(system_.before_write, nullptr)();
    // Never shortens the file: 4 bytes at position 8 of 10 make it 12, while at position 2 it
    // stays 10.
    const EFI_STATUS status = Resize(std::max(Entry().contents.size(), position_ + *size));
    if (EFI_ERROR(status)) {
      *size = 0;
      return status;
    }
    std::copy_n(static_cast<const uint8_t*>(buffer), *size, Entry().contents.begin() + position_);
    position_ += *size;
    return EFI_SUCCESS;
  }

  EFI_STATUS Describe(const EFI_GUID* type, size_t* size, void* buffer) {
    if (*type == EFI_FILE_INFO::kGuid) return DescribeNode(Entry(), NameOf(Entry().path), size, buffer);
    if (*type != EFI_FILE_SYSTEM_INFO::kGuid) return EFI_UNSUPPORTED;
    const EFI_FILE_SYSTEM_INFO info{0, system_.media.ReadOnly, system_.capacity, system_.FreeSpace(), kBlockSize, {}};
    // The name goes where VolumeLabel starts, which sizeof would overshoot.
    return CopyOutWithName(info, offsetof(EFI_FILE_SYSTEM_INFO, VolumeLabel), system_.label, size, buffer);
  }

  // Only a file's size and its name within its directory can be changed.
  EFI_STATUS Change(const EFI_GUID* type, size_t size, const void* buffer) {
    if (*type != EFI_FILE_INFO::kGuid) return EFI_UNSUPPORTED;
    ByteReader record({static_cast<const uint8_t*>(buffer), size});
    const auto info = record.Read<EFI_FILE_INFO>();
    if (!info) return EFI_BAD_BUFFER_SIZE;
    // Runs even if only the name changes, because its checks guard the rename too. The new size
    // stays if the rename is then refused.
    const EFI_STATUS status = Resize(info->FileSize);
    const std::u16string name = record.Ucs2Text().value_or(u"");
    return EFI_ERROR(status) || name.empty() ? status : Rename(ParentOf(Entry().path) + u'\\' + name);
  }

  EFI_STATUS Rename(const std::u16string& path) {
    // A new name that differs only in case has the same key and is allowed.
    if (KeyOf(path) != key_ && system_.nodes_.contains(KeyOf(path))) return EFI_ACCESS_DENIED;
    // Moves the node to its new key without copying the contents; key_ changes along with it so
    // that this handle still finds its file.
    auto node = system_.nodes_.extract(key_);
    node.key() = key_ = KeyOf(path);
    node.mapped().path = path;
    system_.nodes_.insert(std::move(node));
    return EFI_SUCCESS;
  }

  FileSystem& system_;
  std::u16string key_;
  bool writable_;
  uint64_t position_ = 0;
};

FileSystem::FileSystem(const DevicePath& path, std::u16string label)
    : path(path), handle(Firmware().protocols.AddDevice(path)), label(std::move(label)) {
  // Create recurses towards the root and stops at an existing node, so the root has to be there
  // first.
  nodes_[u""].directory = true;
  // The service functions receive only the protocol pointer and find their FileSystem through
  // this.
  protocol_.owner = this;
  protocol_.OpenVolume = [](EFI_SIMPLE_FILE_SYSTEM_PROTOCOL* self, EFI_FILE_PROTOCOL** root) {
    RequireTpl(TPL_CALLBACK, "OpenVolume");
    FileSystem& system = *static_cast<decltype(protocol_)*>(self)->owner;
    if (!system.media.MediaPresent) return EFI_NO_MEDIA;
    *root = new OpenFile(system, u"", !system.media.ReadOnly);
    return EFI_SUCCESS;
  };
  PublishBlocks();
  Firmware().protocols.Install<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(&protocol_, handle);
}

void FileSystem::PublishBlocks() {
  media.MediaPresent = true;
  media.BlockSize = kBlockSize;
  // 64 MiB make 131,072 blocks, so the last is 131071. This is computed once, at construction; a
  // later change of capacity does not reach it.
  media.LastBlock = capacity / kBlockSize - 1;
  block_io_.owner = this;
  block_io_.Media = &media;
  block_io_.ReadBlocks = [](EFI_BLOCK_IO_PROTOCOL* self, uint32_t media_id, EFI_LBA block, size_t size, void* buffer) {
    RequireTpl(TPL_CALLBACK, "ReadBlocks");
    const FileSystem& system = *static_cast<decltype(block_io_)*>(self)->owner;
    const EFI_BLOCK_IO_MEDIA& medium = system.media;
    if (!medium.MediaPresent) return EFI_NO_MEDIA;
    if (media_id != medium.MediaId) return EFI_MEDIA_CHANGED;
    if (size % medium.BlockSize) return EFI_BAD_BUFFER_SIZE;
    // Compares with the blocks that remain instead of adding, which could overflow. From block
    // 131070 of 131,072, two blocks fit and three do not.
    if (block > medium.LastBlock || size / medium.BlockSize > medium.LastBlock + 1 - block)
      return EFI_INVALID_PARAMETER;
    for (size_t i = 0, at = block * medium.BlockSize; i < size; ++i, ++at) {
      static_cast<uint8_t*>(buffer)[i] = at < system.blocks.size() ? system.blocks[at] : 0;
    }
    return system.read_status;
  };
  block_io_.WriteBlocks = [](auto...) { return EFI_WRITE_PROTECTED; };
  block_io_.Reset = [](auto...) { return EFI_SUCCESS; };
  block_io_.FlushBlocks = [](auto...) { return EFI_SUCCESS; };
  Firmware().protocols.Install<EFI_BLOCK_IO_PROTOCOL>(&block_io_, handle);
}

FileSystem::Node& FileSystem::Create(const std::u16string& name, bool directory) {
  // An existing node is returned as it is, whatever `directory` says.
  if (nodes_.contains(KeyOf(name))) return nodes_[KeyOf(name)];
  const Node& parent = Create(ParentOf(name), true);
  // Takes the parent's path as stored, so \efi\x created below an existing \EFI becomes \EFI\x.
  return nodes_[KeyOf(name)] = {parent.path + u'\\' + NameOf(name), directory, {}, Firmware().rtc.Now()};
}

FileSystem& FileSystem::Write(std::u16string_view name, ByteSpan contents) {
  // Goes past the status members and the capacity. A name that Resolve rejects makes value()
  // throw.
  Create(Resolve(u"", name).value(), false).contents.assign(contents.begin(), contents.end());
  return *this;
}

FileSystem& FileSystem::MakeDirectory(std::u16string_view name) {
  Create(Resolve(u"", name).value(), true);
  return *this;
}

std::optional<Bytes> FileSystem::Read(std::u16string_view name) const {
  // A rejected name falls back to the root, which is a directory and so gives nothing.
  const auto found = nodes_.find(KeyOf(Resolve(u"", name).value_or(u"")));
  return found == nodes_.end() || found->second.directory ? std::nullopt : std::optional(found->second.contents);
}

std::vector<std::u16string> FileSystem::Files() const {
  std::vector<std::u16string> paths;
  for (const auto& [key, node] : nodes_) {
    if (!node.directory) paths.push_back(node.path);
  }
  return paths;
}

void FileSystem::Pull() {
  media.MediaPresent = false;
  // The nodes stay, so open files fail with this status and a test can still look at the contents
  // with Read.
  open_status = read_status = write_status = EFI_NO_MEDIA;
  Firmware().protocols.RemoveHandle(handle);
}

uint64_t FileSystem::FreeSpace() const {
  uint64_t used = 0;
  for (const auto& [key, node] : nodes_) used += node.contents.size();
  // Write does not check the capacity, so more may be used than there is; the limit yields 0
  // instead of wrapping.
  return capacity - std::min(capacity, used);
}

}  // namespace fake
