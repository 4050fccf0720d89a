// Fetches the update's archive, unpacks it and leaves a copy on the USB sticks.
#pragma once

#include "update/net/http.h"
#include "update/zip_archive.h"

struct BackupFileName {
  char16_t FileName[kMaxZipNameLength + 1];
};

// The name under which the download is copied: that of the archive's entry once it is unpacked.
extern BackupFileName gStg2BackupFileNames1[1];

EFI_STATUS Download_File(KORU_DOWNLOAD_PROTOCOL* self, const char* host, const char* path, bool unzip, bool copy_to_usb,
                         void** image, size_t* image_size);
EFI_STATUS GetDownloadProgress(KORU_DOWNLOAD_PROTOCOL* self, uint64_t* expected, uint64_t* received);

// Turns the connection's zip into its image.
EFI_STATUS UnzipRom(HTTPptr& http);
// Writes the image or the zip to each stick on a controller of the root bridge. Returns the last one's status.
EFI_STATUS CopyFileToUSB(const HTTPptr& http, bool unzipped);
