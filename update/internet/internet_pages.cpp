#include "update/internet/internet_pages.h"

#include "app/dialogs/message_box.h"
#include "app/layout/layout_tree.h"
#include "gui/controls/control.h"
#include "platform/base/debug.h"
#include "resources/strings.h"
#include "update/internet/internet_update.h"
#include "update/internet/panels.h"

namespace {

using namespace panels;
using tool_page::ItemOf;

// Each panel is followed by its own elements; the common ones come last.
// clang-format off
enum : StyleId {
  kFrame = 0xAB832, kBackdrop, kBand,
  kTypePanel, kDhcp, kPppoe, kFixedIp, kDhcpMark, kPppoeMark, kFixedIpMark,
  kPppoePanel, kAccountLabel, kAccount, kPasswordLabel, kPassword,
  kFixedIpPanel, kAddressLabel, kOctet, kDot,
  kNotePanel, kNoteIcon, kNoteTitle, kFileName, kQuestion, kNoteOk,
  kResultPanel, kResultTitle, kResultText, kResultOk,
  kTitle, kPrompt, kRule, kLeftButton, kRightButton, kBusy,
};
// clang-format on

constexpr StyleId kPanels[] = {kTypePanel, kPppoePanel, kFixedIpPanel, kNotePanel, kResultPanel};

constexpr PictureId kDhcpTile = 8612;
constexpr PictureId kPppoeTile = 8613;
constexpr PictureId kFixedIpTile = 8614;
constexpr PictureId kDownloadPicture = 8603;

constexpr uint32_t kOctetsPerAddress = 4;
constexpr EFI_STRING_ID kAddressLabels[] = {Str::IpAddressLabel, Str::SubnetMaskLabel, Str::GatewayLabel,
                                            Str::DnsServerLabel};

NodePtr gPages;
// Outlives the pages, so that a failed attempt can be corrected and need not be typed again.
std::array<EFI_IPv4_ADDRESS, std::size(kAddressLabels)> gAddresses;

LayoutNode* Part(StyleId style) { return FindLayoutNodeByStyleId(gPages, style); }

void SwitchUpdatePage(StyleId shown, StyleId focus) {
  for (const StyleId panel : kPanels) tool_page::SetElementPresent(gPages, panel, panel == shown);
  ShowLayoutPage(gPages, ItemOf(gPages, focus));
}

void OnUpdateDhcpButton() { ConnectAndFetchIndex({.type = ConnectionType::Dhcp}); }
void OnUpdatePppoeButton() { SwitchUpdatePage(kPppoePanel, kAccount); }
void OnUpdateFixedIpButton() { SwitchUpdatePage(kFixedIpPanel, kOctet); }

constexpr TileRow::Action kTypes[] = {OnUpdateDhcpButton, OnUpdatePppoeButton, OnUpdateFixedIpButton};
TileRow gTypes(kDhcpMark, kTypes);

void OnUpdateTypeTile(LayoutItem& tile) { gTypes.Press(gPages, tile); }
void OnUpdateTypeNext() { gTypes.Act(); }
void OnUpdateAddressBack() { SwitchUpdatePage(kTypePanel, kDhcp); }

void CommitFields(StyleId panel) {
  for (LayoutNode& field : Part(panel)->Children()) {
    if (field.widget_type == WidgetType::EditBox) field.widget->OnKeyAction(KEY_ACTION_SELECT);
  }
}

// A view of the field's own copy, which is wiped with the page.
std::u16string_view TypedText(StyleId field) {
  const ByteSpan bytes = ItemOf(gPages, field)->data.entry.Bytes();
  return bytes.empty() ? u"" : reinterpret_cast<const char16_t*>(bytes.data());
}

void OnPppoeOk() {
  CommitFields(kPppoePanel);
  const ConnectionRequest request = {ConnectionType::Pppoe, TypedText(kAccount), TypedText(kPassword)};
  const bool long_account = request.account.size() > kMaxPppoeLoginLength;
  if (!long_account && request.password.size() <= kMaxPppoeLoginLength) return ConnectAndFetchIndex(request);
  MessageBoxByIds(Str::Pppoe, Str::AccountTooLong);
  SwitchUpdatePage(kPppoePanel, long_account ? kAccount : kPassword);
}

void OnFixedIpOk() {
  CommitFields(kFixedIpPanel);
  if (CountNetworkDevices() == 0) DebugPrint("Locate Handle Buffer support Ip4 Config = %r\n", EFI_NOT_FOUND);
  uint8_t* octet = MutableBytesOf(gAddresses).data();
  for (const LayoutNode& field : Part(kFixedIpPanel)->Children()) {
    if (IsAddressOctet(field.item.kind)) *octet++ = static_cast<uint8_t>(field.item.data.value);
  }
  ConnectAndFetchIndex({ConnectionType::FixedIp, {}, {}, gAddresses[0], gAddresses[1], gAddresses[2], gAddresses[3]});
}

constexpr LayoutTemplateEntry Field(StyleId style, LayoutItemKind kind, ValueKind value, ConstraintKind limits) {
  return Widget(WidgetType::EditBox, style, kPppoePanel).Kind(kind).Value(value, limits).Reports();
}

constexpr LayoutTemplateEntry kTemplate[] = {
    Root(WidgetType::LinearPage, kFrame, LayoutItemKind::CancellableDialog).Handler(CloseInternetUpdatePages),
    Image(kBackdrop, kFrame),
    Image(kBand, kFrame),

    PanelRow(kTypePanel, kFrame),
    Label(kTitle, kTypePanel, Str::NetworkConnection),
    Label(kPrompt, kTypePanel, Str::ConnectionTypePrompt),
    Image(kRule, kTypePanel),
    Button(kDhcp, kTypePanel, Str::Dhcp, OnUpdateTypeTile).Parameter(0),
    Button(kPppoe, kTypePanel, Str::Pppoe, OnUpdateTypeTile).Parameter(1),
    Button(kFixedIp, kTypePanel, Str::FixedIp, OnUpdateTypeTile).Parameter(2),
    Image(kDhcpMark, kTypePanel),
    Image(kPppoeMark, kTypePanel),
    Image(kFixedIpMark, kTypePanel),
    Button(kLeftButton, kTypePanel, Str::UpdateNext, OnUpdateTypeNext),
    Button(kRightButton, kTypePanel, Str::Cancel, CloseInternetUpdatePages),

    PanelRow(kPppoePanel, kFrame),
    Label(kTitle, kPppoePanel, Str::Pppoe),
    Label(kPrompt, kPppoePanel, Str::PppoePrompt),
    Image(kRule, kPppoePanel),
    Label(kAccountLabel, kPppoePanel, Str::AccountLabel),
    Field(kAccount, LayoutItemKind::AccountField, ValueKind::Text, ConstraintKind::TextLimits),
    Label(kPasswordLabel, kPppoePanel, Str::AccountPasswordLabel),
    Field(kPassword, LayoutItemKind::AccountPasswordField, ValueKind::Password, ConstraintKind::TextLimits),
    Button(kLeftButton, kPppoePanel, Str::UpdateBack, OnUpdateAddressBack),
    Button(kRightButton, kPppoePanel, Str::UpdateOk, OnPppoeOk),

    // AddAddressRows puts its rows before the buttons.
    PanelRow(kFixedIpPanel, kFrame),
    Label(kTitle, kFixedIpPanel, Str::FixedIp),
    Label(kPrompt, kFixedIpPanel, Str::FixedIpPrompt),
    Image(kRule, kFixedIpPanel),
    Button(kLeftButton, kFixedIpPanel, Str::UpdateBack, OnUpdateAddressBack),
    Button(kRightButton, kFixedIpPanel, Str::UpdateOk, OnFixedIpOk),

    PanelRow(kNotePanel, kFrame),
    Image(kNoteIcon, kNotePanel),
    Label(kNoteTitle, kNotePanel, Str::UpdateNote),
    Label(kPrompt, kNotePanel, Str::LatestBiosFile),
    Label(kFileName, kNotePanel),
    Label(kQuestion, kNotePanel, Str::DownloadQuestion),
    Button(kNoteOk, kNotePanel, Str::UpdateOk, OnUpdateDownloadOk),
    Button(kRightButton, kNotePanel, Str::Cancel, CloseInternetUpdatePages),

    PanelRow(kResultPanel, kFrame),
    Label(kResultTitle, kResultPanel),
    Label(kResultText, kResultPanel),
    Button(kResultOk, kResultPanel, Str::UpdateOk, CloseInternetUpdatePages),

    Label(kBusy, kFrame),
};

constexpr int32_t kFieldLeft = 240;
constexpr int32_t kRowPitch = 40;
constexpr int32_t kFirstRowTop = 112;

constexpr auto RowLabel(int32_t row) {
  return Box(kMargin, kFirstRowTop + row * kRowPitch, kFieldLeft - kMargin, 30) + theme::Line(theme::kMedium);
}
constexpr auto LoginField(int32_t row) {
  return Box(kFieldLeft, kFirstRowTop + row * kRowPitch, 200, 30) + theme::Field(theme::kMedium) +
         Set(Property::TextLeft, 10);
}

// clang-format off
constexpr auto kStyles = StyleTable(
    Style(kFrame, theme::FullScreen()),
    Style(kBackdrop, theme::Backdrop()),
    Style(kBand, theme::DialogBand(kHeight)),
    Style(kTypePanel, PanelBox()),
    Style(kDhcp, Tile(88, 85, kDhcpTile)),
    Style(kDhcpMark, Mark(88, 85)),
    Style(kPppoe, Tile(213, 85, kPppoeTile)),
    Style(kPppoeMark, Mark(213, 85)),
    Style(kFixedIp, Tile(338, 85, kFixedIpTile)),
    Style(kFixedIpMark, Mark(338, 85)),
    Style(kPppoePanel, PanelBox()),
    Style(kAccountLabel, RowLabel(0)),
    Style(kAccount, LoginField(0)),
    Style(kPasswordLabel, RowLabel(1)),
    Style(kPassword, LoginField(1)),
    Style(kFixedIpPanel, PanelBox()),
    Style(kNotePanel, PanelBox()),
    Style(kNoteIcon, At(kMargin, 12), theme::Icon(kDownloadPicture, 20)),
    Style(kNoteTitle, Title(kMargin + 28)),
    Style(kFileName, At(kMargin, 72), theme::Paragraph(kTextWidth, theme::kLarge)),
    Style(kQuestion, At(kMargin, 150), theme::Paragraph(kTextWidth, theme::kMedium)),
    Style(kNoteOk, LeftButton()),
    Style(kResultPanel, PanelBox()),
    Style(kResultTitle, Title()),
    Style(kResultText, Prompt()),
    Style(kResultOk, RightButton()),
    Style(kTitle, Title()),
    Style(kPrompt, Prompt()),
    Style(kRule, Rule()),
    Style(kLeftButton, LeftButton()),
    Style(kRightButton, RightButton()),
    Style(kBusy, Box(276, 501, kTextWidth, 24), theme::Line(theme::kMedium, theme::kAccent)));
constexpr auto kOctetStyle =
    Size(40, 30) + theme::Field(theme::kMedium) + Set(Property::TextLeft, 8) + Set(Property::AutoCommit, true);
constexpr auto kDotStyle = Size(14, 30) + theme::Line(theme::kLarge, theme::kText, Align::Centre);
// clang-format on

void AddAddressRows(LayoutNode& panel) {
  constexpr int32_t kOctetPitch = 54;
  LayoutNode* buttons = FindLayoutNodeByStyleId(&panel, kLeftButton);
  const auto add = [&](const LayoutTemplateEntry& row, std::span<const StyleEntry> style) {
    AddNodeProperties(InsertLayoutChild(panel, AppendTemplateNode(panel, row), buttons), style);
  };
  for (uint32_t index = 0; index < kAddressOctetCount; ++index) {
    const int32_t row = index / kOctetsPerAddress;
    const int32_t column = index % kOctetsPerAddress;
    const int32_t x = kFieldLeft + column * kOctetPitch;
    const int32_t y = kFirstRowTop + row * kRowPitch;
    if (column == 0) {
      add(Label(kAddressLabel, 0, kAddressLabels[row]), RowLabel(row));
    } else {
      add(Label(kDot, 0, Str::OctetSeparator), At(x - 14, y) + kDotStyle);
    }
    add(Field(kOctet, AddressOctetKind(index), ValueKind::I16, ConstraintKind::FieldRange), At(x, y) + kOctetStyle);
  }
  const uint8_t* octet = BytesOf(gAddresses).data();
  for (LayoutNode& field : panel.Children()) {
    if (IsAddressOctet(field.item.kind)) field.item.data.value = *octet++;
  }
}

void BuildInternetUpdatePages() {
  RebuildLayoutTree(gPages, kTemplate, kStyles);
  AddAddressRows(*Part(kFixedIpPanel));
  gTypes.Clear(gPages);
  ReturnToMainPage();  // it shows through, and may have changed
}

}  // namespace

void ShowConnectionTypes() {
  BuildInternetUpdatePages();
  SwitchUpdatePage(kTypePanel, kDhcp);
}

void ShowUpdateOffer(std::u16string_view file_name) {
  BuildInternetUpdatePages();
  SetNodeText(Part(kFileName), file_name);
  SwitchUpdatePage(kNotePanel, kNoteOk);
}

void ShowUpdateResult(EFI_STRING_ID title, EFI_STRING_ID text) {
  BuildInternetUpdatePages();
  SetNodeText(Part(kResultTitle), title);
  SetNodeText(Part(kResultText), text);
  SwitchUpdatePage(kResultPanel, kResultOk);
}

void ShowUpdateBusy(EFI_STRING_ID text) {
  SetNodeText(Part(kBusy), text);
  tool_page::PaintPage(gPages);
}

void CloseInternetUpdatePages() {
  FreeLayoutTree(gPages);
  ReturnToMainPage();
}
