#include "update/files/file_browser.h"

#include "platform/base/format.h"

namespace {

std::u16string FormatRow(const DirectoryEntry& entry) {
  const EFI_TIME& at = entry.modified;
  const std::u16string time = Format(u"%02d/%02d/%d %02d:%02d", at.Month, at.Day, at.Year, at.Hour, at.Minute);
  if (entry.is_folder) return Format(u"%s          <DIR>        %s", time, entry.name);
  return Format(u"%s     %10u        %s", time, static_cast<uint32_t>(entry.size), entry.name);
}

// A root is its own parent.
std::u16string ParentOf(const std::u16string& folder) {
  const size_t end = folder.rfind(u'\\', folder.size() - 2);
  return end == folder.npos ? folder : folder.substr(0, end + 1);
}

}  // namespace

void FileBrowser::Start(std::u16string_view folder) {
  folder_ = folder;
  listing_.clear();
  Enter(folder_);
}

bool FileBrowser::Enter(std::u16string folder) {
  if (folder.size() > kMaxPathLength) return false;
  std::optional<DirectoryListing> listing = ListDirectory(gDriveList, folder, patterns_);
  if (!listing) return false;
  folder_ = std::move(folder);
  listing_ = std::move(*listing);
  return true;
}

FileBrowser::Choice FileBrowser::Choose(size_t row) {
  if (row >= listing_.size()) return {};
  const DirectoryEntry& entry = listing_[row];
  const std::u16string path = folder_ + entry.name;
  if (!entry.is_folder) return path.size() <= kMaxPathLength ? Choice{Choice::File, path} : Choice{};
  return {Enter(entry.name == u".." ? ParentOf(folder_) : path + u'\\') ? Choice::Moved : Choice::Failed};
}

std::vector<std::u16string> FileBrowser::Rows() const {
  std::vector<std::u16string> rows;
  for (const DirectoryEntry& entry : listing_) rows.push_back(FormatRow(entry));
  return rows;
}
