#include "engine/forms/page_defaults.h"

#include <algorithm>

#include "engine/forms/expression.h"
#include "engine/forms/ifr_access.h"
#include "engine/settings/variable_cache.h"
#include "engine/setup_data.h"

namespace {

// The id under which a computed default also becomes the optimized one.
constexpr uint8_t kOptimizedDefaultId = 1;

void LoadControlDefaults(const CONTROL_INFO& control, uint8_t default_id, EFI_STATUS& status) {
  const uint16_t offset = GetIfrVarOffset(control);
  const size_t width = GetIfrValueWidth(control.IfrOp);
  if (width == 0 || offset == kNoStorageOffset) return;

  for (const ControlDefault& entry : control.ExtraDefaults) {
    if (static_cast<uint8_t>(entry.DefaultId) != default_id || !HasDefaultEntries(control.Width)) continue;
    status = CacheWriteValue(control.VariableId, offset, std::min(width, entry.Value.size()), entry.Value.data());
  }
  if (!control.Has(kControlExpressionDefault)) return;
  const std::vector<uint8_t> value = GetDefaultByExpression(control);
  if (value.empty()) return;
  status = CacheWriteValue(control.VariableId, offset, value.size(), value.data());
  if (default_id == kOptimizedDefaultId) CacheStoreBytes(gOptimalCache, control.VariableId, offset, value);
}

}  // namespace

EFI_STATUS LoadPageDefaults(const CONTROL_INFO& control, uint8_t default_id) {
  const PAGE_INFO* page = GetPageInfo(control.PageIndex);
  if (!page || !page->Handle) return EFI_UNSUPPORTED;
  EFI_STATUS status = EFI_SUCCESS;
  for (const CONTROL_INFO* each : page->Controls) LoadControlDefaults(*each, default_id, status);
  return status;
}

std::vector<uint8_t> GetDefaultByExpression(const CONTROL_INFO& control) {
  EXPRESSION_VALUE result;
  for (IfrOp op : IfrOp(control.IfrOp).Scope()) {
    if (op.Code() != EFI_IFR_DEFAULT_OP || op.Next().Code() != EFI_IFR_VALUE_OP) continue;
    EvaluateExpression(control, op.Next(), result);
    break;
  }

  ByteSpan bytes = BytesOf(result.Number);
  if (result.Type == EFI_IFR_TYPE_STRING && result.Text && control.Type == ControlType::String) {
    bytes = ElementBytes(*result.Text);
  } else if (result.Type >= EFI_IFR_TYPE_STRING) {
    return {};
  }
  std::vector<uint8_t> value(bytes.begin(), bytes.end());
  value.resize(GetIfrValueWidth(control.IfrOp));
  return value;
}
