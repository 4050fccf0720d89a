#include "update/net/download.h"

#include <algorithm>

#include "platform/base/byte_reader.h"
#include "platform/base/device_path_nodes.h"
#include "platform/base/protocol.h"
#include "update/files/file_io.h"

BackupFileName gStg2BackupFileNames1[1] = {{u"\\Download.zip"}};

namespace {

constexpr BackupFileName kArchiveName = {u"\\Download.zip"};
constexpr size_t kMaxArchiveSize = kMaxUnpackedSize;

bool IsRootBridgeStick(EFI_HANDLE volume) {
  const auto* node = HandleProtocol<const EFI_DEVICE_PATH_PROTOCOL>(volume);
  if (node) DebugPrint("PartitionDevicePath->Type = %x\n", node->Type);
  return IsNode(node, ACPI_DEVICE_PATH, ACPI_DP) && IsNode(NextNode(node), HARDWARE_DEVICE_PATH, HW_PCI_DP) &&
         IsNode(NextNode(NextNode(node)), MESSAGING_DEVICE_PATH, MSG_USB_DP);
}

EFI_STATUS WriteToRoot(EFI_HANDLE volume, const char16_t* name, ByteSpan contents) {
  const ScopedFile root = OpenVolumeRoot(volume);
  const SaveResult result = root ? SaveFile(*root, name, contents) : SaveResult::NotCreated;
  EFI_STATUS status = result == SaveResult::NotCreated ? EFI_ACCESS_DENIED : EFI_SUCCESS;
  DebugPrint("QRT #3 READ file EFI_FILE_MODE_WRITE Status2 = %r\n", status);
  if (EFI_ERROR(status)) return status;
  if (result == SaveResult::NotWritten) status = EFI_DEVICE_ERROR;
  DebugPrint("QRT #4 FileHandleWrite Status = %r\nQRT #5 FileHandleClose Status = %r\n", status, status);
  return status;
}

}  // namespace

EFI_STATUS UnzipRom(HTTPptr& http) {
  DebugPrint("Unzip ROM \n");
  ZipEntry entry;
  const EFI_STATUS status = UnpackFirstZipEntry(http.zip, entry);
  if (EFI_ERROR(status)) return status;

  DebugPrint("Unzip ROM2 \n");
  http.image = std::move(entry.contents);
  http.out_file_name = entry.name;
  gStg2BackupFileNames1[0] = {};
  std::ranges::copy(entry.name, gStg2BackupFileNames1[0].FileName);
  DebugPrint("Unzip outputBuffer = %lx, 10h = %lx\n", http.image.data(), ReadAt<uint64_t>(http.image, 16).value_or(0));
  DebugPrint("Unzip outputBufferSize = %x, HTTPptr->RomSize = %d\n", http.image.size(), http.image.size());
  DebugPrint("HTTPptr->outFileName = %s, outFileName = %s\n", http.out_file_name, entry.name);
  DebugPrint("gStg2BackupFileNames1[0].FileName = %s, outFileName = %s\n", gStg2BackupFileNames1[0].FileName,
             entry.name);
  return EFI_SUCCESS;
}

EFI_STATUS CopyFileToUSB(const HTTPptr& http, bool unzipped) {
  const char16_t* name = gStg2BackupFileNames1[0].FileName;
  DebugPrint("CopyFileToUSB\n%s\nQRT LocateHandleBuffer gEfiPartTypeSystemPartGuid1\n", name);
  EFI_STATUS status = EFI_NOT_FOUND;
  for (EFI_HANDLE volume : LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()) {
    DebugPrint("QRT  usb count\n");
    if (!IsRootBridgeStick(volume)) continue;
    DebugPrint("QRT #1 found usb device\n");
    status = WriteToRoot(volume, name, unzipped ? http.image : http.zip);
  }
  return status;
}

EFI_STATUS Download_File(KORU_DOWNLOAD_PROTOCOL* self, const char* host, const char* path, bool unzip, bool copy_to_usb,
                         void** image, size_t* image_size) {
  DebugPrint("Download_File\n");
  if (!host || !path) return EFI_INVALID_PARAMETER;
  if (!self->Connection) return EFI_NOT_STARTED;
  HTTPptr& http = *self->Connection;
  http.zip = {};
  http.image = {};
  gStg2BackupFileNames1[0] = kArchiveName;

  EFI_STATUS status = HTTP_Fetch(http, host, path, kMaxArchiveSize, http.zip);
  if (EFI_ERROR(status)) return Logged(status, "HTTP_RecieveFile Fail\n");
  DebugPrint("HTTPptr->zipRomSize = %d\n", http.zip.size());

  if (unzip) {
    status = UnzipRom(http);
    if (image) *image = http.image.data();
    if (image_size) *image_size = http.image.size();
    if (EFI_ERROR(status)) return Logged(status, "File Unzip fail, Status = %r\n");
  }
  // The copy is a convenience: the update goes on without it.
  if (copy_to_usb) CopyFileToUSB(http, unzip);
  return status;
}

EFI_STATUS GetDownloadProgress(KORU_DOWNLOAD_PROTOCOL* self, uint64_t* expected, uint64_t* received) {
  *expected = self->Connection ? self->Connection->expected_length : 0;
  *received = self->Connection ? self->Connection->received_length : 0;
  return EFI_SUCCESS;
}
