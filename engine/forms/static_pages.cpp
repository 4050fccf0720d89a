#include "engine/forms/static_pages.h"

#include <algorithm>

#include "engine/forms/ifr_access.h"
#include "engine/forms/live_controls.h"
#include "platform/base/byte_reader.h"
#include "platform/base/debug.h"

namespace {

// The root page's templates count their opcodes' positions in a package of one short REF per top-level page.
constexpr size_t kFirstRootRefOffset = 27;
constexpr size_t kRootRefSize = offsetof(EFI_IFR_REF, QuestionId);

// The pages that have an entry on the root page although they have a parent.
struct RootPageExtra {
  EFI_GUID form_set;
  EFI_FORM_ID form_id;
};
constexpr EFI_GUID kMainFormSet = Guid("7B59104A-C00D-4158-87FF-F04D6396A915");
constexpr RootPageExtra RootPageExtraTable[] = {
    {kMainFormSet, 10003}, {kMainFormSet, 10004}, {kMainFormSet, 10009}, {kMainFormSet, 10010},
    {kMainFormSet, 10013}, {kMainFormSet, 10015}, {kMainFormSet, 10017}, {kMainFormSet, 10018},
};

const PAGE_ID_INFO& PageIdOf(const PageTemplate& page) { return gSetupData.PageIds[page.Page.PageIdIndex]; }

bool HasExtraRootEntry(const PageTemplate& page) {
  return std::ranges::any_of(RootPageExtraTable, [&page](const RootPageExtra& row) {
    return row.form_id == page.Page.FormId && row.form_set == PageIdOf(page).FormSet;
  });
}

void GiveRootRef(CONTROL_INFO& control, EFI_STRING_ID prompt, EFI_STRING_ID help) {
  std::shared_ptr<Buffer> op(new Buffer(Buffer::Allocate(kRootRefSize + kIfrTerminatorSize)));
  if (!WriteAt(*op, 0, EFI_IFR_STATEMENT{{EFI_IFR_REF_OP, kRootRefSize}, prompt, help})) return;
  control.Prompt = prompt;
  control.Help = help;
  control.IfrOp = op->data();
  control.IfrStorage = std::move(op);
}

// The compiled controls are bare positions in the package, so it must be the very one that they were compiled with.
bool FitsPackage(const PageTemplate& page, const FormPackage& package) {
  const size_t id = page.Page.PageIdIndex;
  const uint32_t length = id < gSetupData.FormSetLengths.size() ? gSetupData.FormSetLengths[id] : 0;
  const auto fits = [&package](std::optional<size_t> offset) { return !offset || package.OpAt(*offset); };
  return (length == 0 || length == package.Length()) &&
         std::ranges::all_of(page.Controls, [&](const ControlTemplate& control) {
           return fits(control.IfrOffset) && fits(control.ConditionOffset);
         });
}

class StaticPageBinder {
 public:
  StaticPageBinder(std::span<FORM_SET_ITEM> items, PageTable& table) : table_(table), templates_(gSetupData.Pages) {
    for (const PageTemplate& page : templates_) {
      owners_.push_back(owners_.empty() ? nullptr : FindItemForPageId(items, page));
    }
  }

  void Run() {
    gPages.clear();
    AddRootPage();
    for (size_t index = 1; index < templates_.size(); ++index) PlacePage(index);
    for (size_t index = 0; index < templates_.size(); ++index) {
      if (owners_[index] && !IsOutdated(owners_[index])) FillPage(index);
    }
    for (CONTROL_INFO* control : root_templates_) control->TargetPageIndex = LiveIndex(control->TargetPageIndex);
  }

 private:
  static FORM_SET_ITEM* FindItemForPageId(std::span<FORM_SET_ITEM> items, const PageTemplate& page) {
    for (FORM_SET_ITEM& item : items) {
      const FormPackage& package = *item.Package;
      const PAGE_ID_INFO id{package.FormSetGuid(), package.Class(), package.Subclass()};
      if (id == PageIdOf(page) && package.HasForm(page.Page.FormId)) return &item;
    }
    return nullptr;
  }

  void AddRootPage() {
    PAGE_INFO& root = table_.AppendPageRecord(templates_.empty() ? PAGE_INFO{} : templates_.front().Page);
    live_indexes_.push_back(0);
    if (!templates_.empty()) {
      for (const ControlTemplate& each : templates_.front().Controls) table_.AppendControlRecord(root, each.Control);
    }
    root_templates_ = root.Controls;
    if (gControlData.empty()) gControlData.push_back(std::make_unique<CONTROL_INFO>());

    size_t entries = 0;
    for (size_t index = 1; index < templates_.size(); ++index) {
      if (templates_[index].Page.ParentPageIndex != 0 || !owners_[index]) continue;
      BindRootTemplates(*owners_[index], kFirstRootRefOffset + entries++ * kRootRefSize);
    }
    table_.StartRootEntries(gControlData.front().get(), entries);
  }

  void BindRootTemplates(const FORM_SET_ITEM& item, size_t ref_offset) {
    const auto form_set = item.Package->FormSet().As<EFI_IFR_FORM_SET>();
    for (size_t position = 0; position < root_templates_.size(); ++position) {
      CONTROL_INFO& control = *root_templates_[position];
      const bool is_entry = templates_.front().Controls[position].IfrOffset == ref_offset;
      control.Flags &= ~kControlValid;
      if (is_entry) GiveRootRef(control, form_set.FormSetTitle, form_set.Help);
      if (is_entry || control.Type == ControlType::Placeholder) control.Handle = item.Handle;
    }
  }

  bool IsOutdated(const FORM_SET_ITEM* item) const { return std::ranges::find(outdated_, item) != outdated_.end(); }

  void AdoptItem(FORM_SET_ITEM& item) {
    for (size_t index = 0; index < templates_.size(); ++index) {
      if (owners_[index] != &item || FitsPackage(templates_[index], *item.Package)) continue;
      DebugPrint("Setup: form set %g is not the one in the setup data\n", item.Package->FormSetGuid());
      outdated_.push_back(&item);
      table_.AddForms(ParseFormSet(item));
      return;
    }
    item.Parsed = true;
    BindDeclaredVariables(item);
  }

  void PlacePage(size_t index) {
    const PageTemplate& compiled = templates_[index];
    FORM_SET_ITEM* item = owners_[index];
    if (item && !item->Parsed) AdoptItem(*item);
    if (IsOutdated(item)) {
      live_indexes_.push_back(FindPageByGuidAndFormId(PageIdOf(compiled).FormSet, compiled.Page.FormId).value_or(0));
      return;
    }
    PAGE_INFO& page = table_.AppendPageRecord(compiled.Page);
    live_indexes_.push_back(page.PageIndex);
    if (!item) return;
    page.Handle = item->Handle;
    if (HasExtraRootEntry(compiled)) GiveRootRef(table_.AddRootEntry(page), page.Title, 0);
  }

  // Pages behind a form set that had to be parsed are not where the setup data expects them.
  uint16_t LiveIndex(uint16_t compiled) const {
    return compiled < live_indexes_.size() ? live_indexes_[compiled] : kNoPage;
  }

  void FillPage(size_t index) {
    PAGE_INFO& page = *gPages[live_indexes_[index]];
    page.ParentPageIndex = LiveIndex(page.ParentPageIndex) == kNoPage ? 0 : LiveIndex(page.ParentPageIndex);
    for (const ControlTemplate& compiled : templates_[index].Controls) {
      table_.AppendControlRecord(page, BindControl(compiled, *owners_[index]));
    }
  }

  CONTROL_INFO BindControl(const ControlTemplate& compiled, FORM_SET_ITEM& item) const {
    CONTROL_INFO control = compiled.Control;
    control.Handle = item.Handle;
    control.TargetPageIndex = LiveIndex(control.TargetPageIndex);
    control.IfrStorage = item.Package;
    if (compiled.IfrOffset) control.IfrOp = item.Package->OpAt(*compiled.IfrOffset).Address();
    if (compiled.ConditionOffset) control.Condition = item.Package->OpAt(*compiled.ConditionOffset).Address();

    const IfrOp op = control.IfrOp;
    if (op.Code() == EFI_IFR_CHECKBOX_OP) control.Type = GetCheckboxControlType(control);
    if (GetIfrValueWidth(op) == 0) return control;
    if (GetIfrVarOffset(control) == kNoStorageOffset) {
      control.VariableId = item.CacheOnly.Place(*item.Package, op);
    } else if (VARIABLE_INFO* variable = GetVariableInfo(control.VariableId); variable && !variable->Handle) {
      variable->Handle = item.Handle;
    }
    return control;
  }

  PageTable& table_;
  const std::vector<PageTemplate>& templates_;
  std::vector<FORM_SET_ITEM*> owners_;  // by compiled page index, like the next
  std::vector<uint16_t> live_indexes_;
  std::vector<const FORM_SET_ITEM*> outdated_;
  std::vector<CONTROL_INFO*> root_templates_;
};

}  // namespace

void BindStaticPages(std::span<FORM_SET_ITEM> items, PageTable& table) { StaticPageBinder(items, table).Run(); }
