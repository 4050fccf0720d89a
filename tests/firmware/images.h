// Loading and starting images. A program is a function of the test's; its "executable file" is a few bytes that name
// it, and can be put on a file system, into a volume's PE32 section or into a buffer.
#pragma once

#include <functional>
#include <list>
#include <map>
#include <string>

#include "platform/uefi/loaded_image.h"
#include "tests/firmware/device_path.h"

namespace fake {

struct Program {
  // StartImage returns what this does; without one, EFI_SUCCESS.
  std::function<EFI_STATUS(EFI_HANDLE image, EFI_LOADED_IMAGE_PROTOCOL& loaded)> entry = {};
  // EFI_SECURITY_VIOLATION still gives a handle, which must be unloaded and never started.
  EFI_STATUS load_status = EFI_SUCCESS;
  // A driver stays loaded when its entry succeeds.
  bool driver = false;
};

class Images {
 public:
  void Publish(EFI_BOOT_SERVICES& services);

  // Returns the program's executable file.
  Bytes Define(const std::string& name, Program program = {});
  // A handle that looks as if an image had been loaded from this file.
  EFI_HANDLE Adopt(EFI_HANDLE device, const DevicePath& file);

  std::vector<DevicePath> requested;  // the path of every LoadImage
  std::vector<std::string> started;
  // Images that LoadImage loaded and that are still there.
  size_t Loaded() const;
  size_t watchdog_seconds = 0;

 private:
  struct Image {
    std::string name;
    DevicePath file;
    EFI_HANDLE handle = nullptr;
    EFI_LOADED_IMAGE_PROTOCOL protocol = {};
    bool started = false;
  };

  Image* Find(EFI_HANDLE handle);
  Image& Add(std::string name, EFI_HANDLE parent, EFI_HANDLE device, const DevicePath& file);
  EFI_STATUS Load(bool boot_policy, EFI_HANDLE parent, const EFI_DEVICE_PATH_PROTOCOL* path, const void* source,
                  size_t size, EFI_HANDLE* handle);
  EFI_STATUS Start(EFI_HANDLE handle, size_t* exit_size, char16_t** exit_data);
  EFI_STATUS Unload(EFI_HANDLE handle);

  std::map<std::string, Program> programs_;
  std::list<Image> images_;
};

}  // namespace fake
