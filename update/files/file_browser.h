// The folder that a file tool stands in, on a drive of gDriveList, and the rows that list it.
#pragma once

#include <array>

#include "update/files/drive_list.h"

class FileBrowser {
 public:
  static constexpr size_t kMaxPathLength = 349;

  struct Choice {
    enum Kind : uint8_t { Failed, Moved, File };

    Kind kind = Failed;
    std::u16string path = {};  // of a file
  };

  FileBrowser(std::u16string_view lower_case_extension, std::u16string_view upper_case_extension)
      : patterns_{lower_case_extension, upper_case_extension} {}

  // Stands in the folder even when it cannot be listed.
  void Start(std::u16string_view folder);
  // Stays where it is when the folder cannot be listed.
  bool Enter(std::u16string folder);
  // A row of Rows(): a folder is entered, a file is only named.
  Choice Choose(size_t row);

  // It ends with a backslash.
  const std::u16string& Folder() const { return folder_; }
  std::vector<std::u16string> Rows() const;

 private:
  std::array<std::u16string_view, 2> patterns_;
  std::u16string folder_;
  DirectoryListing listing_;
};
