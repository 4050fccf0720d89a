// A framed, scrolling list with one row for each option: the drop-down of a combo box, or a list on its own. It reports
// a chosen row as ReportRowChosen does, and Escape as ITEM_EVENT_CANCEL.
#pragma once

#include <vector>

#include "gui/controls/list_option.h"

class CScrollView;

class CPopupList final : public CControl, private CControlCommand {
 public:
  static constexpr size_t kMaxVisibleRows = 10;

  explicit CPopupList(CView* parent);

  size_t GetRowCount() {
    BuildRows();
    return rows_.size();
  }
  // Null beyond the last row.
  CListOption* GetRow(size_t index) {
    BuildRows();
    return index < rows_.size() ? rows_[index] : nullptr;
  }
  // The option that is the value, and the row that the keys are on.
  size_t GetSelectedIndex() const { return selected_; }
  size_t GetCurrentIndex() const { return current_; }

  // A list that is seldom shown, such as a closed combo box's, makes its rows only when something needs them. Pages
  // reload their lists after every change, and most lists are never opened.
  void SetRowsOnDemand(bool on_demand);

  // The height that shows the first rows, up to kMaxVisibleRows.
  int32_t GetFittedHeight();
  // Puts the keys and the focus colours on the selected row, and scrolls to it at once.
  void ShowSelectedRow();
  void OnRowChosen(uint32_t index);

  // The properties that a combo box passes on to its list.
  void ReadListProperty(const PropertyRecord& record);

  void ApplyProperties(PropertyList properties) override;
  void SetConstraints(Constraints constraints) override;
  void SetValueData(ValueData value) override;
  CView* GetContentView() override { return rows_view_; }

  void OnPointerUpElsewhere(const PointerEvent& event) override;
  void OnClick(const PointerEvent&) override {}
  bool OnKeyAction(KEY_ACTION action) override;
  void OnPress() override;
  void OnRelease() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  void Run(uint32_t tag) override { OnRowChosen(tag); }
  bool ReadColourProperty(const PropertyRecord& record);

  void BuildRows();
  size_t OptionRowCount() const;
  void SetRowCount(size_t count);
  void LoadRow(CListOption& row, const OptionEntry& option);
  void FitRowWidth(CListOption& row) const;
  bool HasReservedOption() const;

  void Highlight(CListOption* row);
  // The edge of the list beyond which the row lies, in part or whole.
  std::optional<ScrollEdge> FindCuttingEdge(size_t index) const;
  void MoveTo(size_t index);
  void Page(ScrollEdge towards);
  void ChooseNeighbour(bool next);
  void ReportCancel();

  CScrollView* const scroll_view_;
  CView* const rows_view_;
  std::vector<CListOption*> rows_;
  CListOption* highlighted_ = nullptr;
  size_t selected_ = 0;
  size_t current_ = 0;
  PerLook<uint32_t> row_text_;
  PerLook<uint32_t> row_background_;
  bool rows_on_demand_ = false;
  bool rows_stale_ = false;
  bool fit_rows_ = true;
  bool frame_added_ = false;
  bool cancel_on_outside_release_ = false;
};
