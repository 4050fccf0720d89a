/*
 * Lets functions of a test stand in for EFI programs: Define turns a name into a small file,
 * LoadImage finds the name in such a file again, and StartImage calls the function behind it. Load
 * takes the bytes from the caller's buffer or tries volume, drive and load-file protocol in turn;
 * these leave the device and the rest of the path in a shared Source. Each image installs its own
 * loaded-image protocol, and the handle this gives identifies it from then on. A parent must
 * itself be an image, so the first one has to come from Adopt.
 */
#include "tests/firmware/images.h"

#include <algorithm>

#include "platform/base/protocol.h"
#include "platform/base/strings.h"
#include "platform/base/volume_file.h"
#include "tests/firmware/firmware.h"

namespace fake {
namespace {

// Load accepts only files that begin with this; the text behind it is the key into programs_.
constexpr std::string_view kSignature = "MZ fake program: ";

// Ends up in the loaded image as DeviceHandle and FilePath. An image loaded from a buffer keeps
// the null device and the whole path.
struct Source {
  EFI_HANDLE device = nullptr;
  const EFI_DEVICE_PATH_PROTOCOL* rest = nullptr;
};

// LocateDevicePath moves the pointer past the nodes that name the device, so source.rest starts at
// the part the device itself has to interpret. Only the local copy of the pointer moves: the next
// reader can search from the start of the same path.
template <class Protocol>
Protocol* DeviceFor(const EFI_DEVICE_PATH_PROTOCOL* path, Source& source) {
  if (!path || EFI_ERROR(gBS->LocateDevicePath(&Protocol::kGuid, &path, &source.device))) return nullptr;
  source.rest = path;
  return HandleProtocol<Protocol>(source.device);
}

ByteSpan Payload(const EFI_DEVICE_PATH_PROTOCOL* node) {
  return {reinterpret_cast<const uint8_t*>(node + 1), reinterpret_cast<const uint8_t*>(NextNode(node))};
}

std::optional<Bytes> ReadFromVolume(const EFI_DEVICE_PATH_PROTOCOL* path, Source& source) {
  const auto* volume = DeviceFor<EFI_FIRMWARE_VOLUME2_PROTOCOL>(path, source);
  // A volume names its files by GUID, so the one node that counts must carry exactly 16 bytes.
  if (!volume || source.rest->SubType != MEDIA_PIWG_FW_FILE_DP || Payload(source.rest).size() != sizeof(EFI_GUID))
    return {};
  EFI_GUID name;
  // Device path nodes are packed, so the GUID may be unaligned and is copied out instead of cast.
  std::memcpy(&name, Payload(source.rest).data(), sizeof(name));
  const Buffer section = ReadVolumeSection(*volume, name, EFI_SECTION_PE32);
  return section ? std::optional(Bytes(section.begin(), section.end())) : std::nullopt;
}

// Joins the file path nodes behind the device into one name: nodes "EFI" and "a.efi" give
// "\EFI\a.efi". A node of another kind means that the path is no file on a drive.
std::optional<Bytes> ReadFromDrive(const EFI_DEVICE_PATH_PROTOCOL* path, Source& source) {
  if (!DeviceFor<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(path, source)) return {};
  std::u16string name;
  for (const auto* node = source.rest; node->Type != END_DEVICE_PATH_TYPE; node = NextNode(node)) {
    if (node->Type != MEDIA_DEVICE_PATH || node->SubType != MEDIA_FILEPATH_DP) return {};
    name += u'\\' + Ucs2FieldText(Payload(node));
  }
  for (const FileSystem& drive : Firmware().drives) {
    if (drive.handle == source.device && drive.media.MediaPresent) return drive.Read(name);
  }
  return {};
}

// Asks twice, as the protocol expects: the call without a buffer must answer EFI_BUFFER_TOO_SMALL
// and set the size, the second fills a buffer of that size. Any other first answer counts as no
// file.
std::optional<Bytes> ReadFromLoadFile(bool boot_policy, const EFI_DEVICE_PATH_PROTOCOL* path, Source& source) {
  auto* device = DeviceFor<EFI_LOAD_FILE_PROTOCOL>(path, source);
  size_t size = 0;
  if (!device || device->LoadFile(device, source.rest, boot_policy, &size, nullptr) != EFI_BUFFER_TOO_SMALL) return {};
  Bytes file(size);
  if (EFI_ERROR(device->LoadFile(device, source.rest, boot_policy, &size, file.data()))) return {};
  return file;
}

}  // namespace

// The table holds plain function pointers, which carry no object, so each entry looks up the
// current machine's Images when it is called.
void Images::Publish(EFI_BOOT_SERVICES& services) {
  services.LoadImage = [](auto... arguments) { return Firmware().images.Load(arguments...); };
  services.StartImage = [](auto... arguments) { return Firmware().images.Start(arguments...); };
  services.UnloadImage = [](EFI_HANDLE handle) { return Firmware().images.Unload(handle); };
  services.Exit = [](auto...) -> EFI_STATUS { Fault("the fake has no Exit: a program returns from its entry"); };
  services.SetWatchdogTimer = [](size_t seconds, uint64_t, size_t, const char16_t*) {
    Firmware().images.watchdog_seconds = seconds;
    return EFI_SUCCESS;
  };
}

// Defining a name again replaces the program, also for files handed out earlier, because a file
// holds just the name.
Bytes Images::Define(const std::string& name, Program program) {
  programs_[name] = std::move(program);
  const std::string file = std::string(kSignature) + name + '\0';
  return {file.begin(), file.end()};
}

// The empty name marks an image without a program: it can be a parent, but Start refuses it and
// Loaded does not count it.
EFI_HANDLE Images::Adopt(EFI_HANDLE device, const DevicePath& file) { return Add("", nullptr, device, file).handle; }

size_t Images::Loaded() const {
  return std::count_if(images_.begin(), images_.end(), [](const Image& image) { return !image.name.empty(); });
}

Images::Image* Images::Find(EFI_HANDLE handle) {
  const auto found =
      std::find_if(images_.begin(), images_.end(), [&](const Image& image) { return image.handle == handle; });
  return found == images_.end() ? nullptr : &*found;
}

// The protocol and the path are handed out by address, so they are filled in only once the image
// is in its list node, where it stays until Unload.
Images::Image& Images::Add(std::string name, EFI_HANDLE parent, EFI_HANDLE device, const DevicePath& file) {
  Image& image = images_.emplace_back(Image{std::move(name), file});
  // Asks contains first, because operator[] would add an empty program for an adopted image's
  // name.
  const bool application = programs_.contains(image.name) && !programs_[image.name].driver;
  image.protocol.ParentHandle = parent;
  image.protocol.SystemTable = gST;
  image.protocol.DeviceHandle = device;
  image.protocol.FilePath = const_cast<EFI_DEVICE_PATH_PROTOCOL*>(image.file.get());
  image.protocol.ImageCodeType = application ? EfiLoaderCode : EfiBootServicesCode;
  image.protocol.ImageDataType = application ? EfiLoaderData : EfiBootServicesData;
  image.handle = Firmware().protocols.Install(&image.protocol);
  return image;
}

EFI_STATUS Images::Load(bool boot_policy, EFI_HANDLE parent, const EFI_DEVICE_PATH_PROTOCOL* path, const void* buffer,
                        size_t size, EFI_HANDLE* handle) {
  RequireTpl(TPL_APPLICATION, "LoadImage");
  if (!handle || !Find(parent)) return EFI_INVALID_PARAMETER;
  // Recorded before the file is looked for, so loads that find nothing are listed too.
  requested.emplace_back(path);
  Source source{nullptr, path};
  std::optional<Bytes> file;
  if (buffer) file.emplace(static_cast<const uint8_t*>(buffer), static_cast<const uint8_t*>(buffer) + size);
  if (!file) file = ReadFromVolume(path, source);
  if (!file) file = ReadFromDrive(path, source);
  if (!file) file = ReadFromLoadFile(boot_policy, path, source);
  if (!file) return EFI_NOT_FOUND;

  const std::string text = AsciiFieldText(*file);
  const auto program = text.starts_with(kSignature) ? programs_.find(text.substr(kSignature.size())) : programs_.end();
  if (program == programs_.end()) return EFI_UNSUPPORTED;
  const EFI_STATUS status = program->second.load_status;
  // A security violation is the one error that still creates an image; with any other the caller's
  // handle stays untouched.
  if (!EFI_ERROR(status) || status == EFI_SECURITY_VIOLATION) {
    *handle = Add(program->first, parent, source.device, DevicePath(source.rest)).handle;
  }
  return status;
}

EFI_STATUS Images::Start(EFI_HANDLE handle, size_t* exit_size, char16_t** exit_data) {
  RequireTpl(TPL_APPLICATION, "StartImage");
  Image* image = Find(handle);
  // The exchange marks the image as started in the same step, so a second start of one handle is
  // refused, even from inside its own entry.
  if (!image || image->name.empty() || std::exchange(image->started, true)) return EFI_INVALID_PARAMETER;
  // A copy, so that the function stays alive if the entry defines its own name anew. The image is
  // not touched after the call either, since the entry may have unloaded it.
  const Program program = programs_[image->name];
  if (program.load_status == EFI_SECURITY_VIOLATION) Fault("StartImage of an image that failed authentication");
  started.push_back(image->name);
  const EFI_STATUS status = program.entry ? program.entry(handle, image->protocol) : EFI_SUCCESS;
  if (exit_size) *exit_size = 0;
  if (exit_data) *exit_data = nullptr;
  // An application goes when it returns, a driver only when it fails. If the entry has already
  // unloaded the handle, this call finds nothing and its status is dropped.
  if (!program.driver || EFI_ERROR(status)) Unload(handle);
  return status;
}

EFI_STATUS Images::Unload(EFI_HANDLE handle) {
  RequireTpl(TPL_CALLBACK, "UnloadImage");
  if (!Find(handle)) return EFI_INVALID_PARAMETER;
  // The protocol goes first, because its interface lies inside the image that the next line
  // destroys.
  Firmware().protocols.RemoveHandle(handle);
  images_.remove_if([&](const Image& image) { return image.handle == handle; });
  return EFI_SUCCESS;
}

}  // namespace fake
