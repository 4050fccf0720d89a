// The Human Interface Infrastructure: its packages and the protocols of its database.
#pragma once

#include "platform/uefi/graphics_output.h"

struct EFI_DEVICE_PATH_PROTOCOL;
struct EFI_FONT_INFO;
union EFI_IFR_TYPE_VALUE;

inline constexpr uint8_t EFI_HII_PACKAGE_TYPE_ALL = 0x00;
inline constexpr uint8_t EFI_HII_PACKAGE_TYPE_GUID = 0x01;
inline constexpr uint8_t EFI_HII_PACKAGE_FORMS = 0x02;
inline constexpr uint8_t EFI_HII_PACKAGE_STRINGS = 0x04;
inline constexpr uint8_t EFI_HII_PACKAGE_FONTS = 0x05;
inline constexpr uint8_t EFI_HII_PACKAGE_IMAGES = 0x06;
inline constexpr uint8_t EFI_HII_PACKAGE_SIMPLE_FONTS = 0x07;
inline constexpr uint8_t EFI_HII_PACKAGE_DEVICE_PATH = 0x08;
inline constexpr uint8_t EFI_HII_PACKAGE_END = 0xDF;

inline constexpr size_t EFI_HII_DATABASE_NOTIFY_NEW_PACK = 1;
inline constexpr size_t EFI_HII_DATABASE_NOTIFY_REMOVE_PACK = 2;
inline constexpr size_t EFI_HII_DATABASE_NOTIFY_EXPORT_PACK = 4;
inline constexpr size_t EFI_HII_DATABASE_NOTIFY_ADD_PACK = 8;

#pragma pack(push, 1)

struct EFI_HII_PACKAGE_LIST_HEADER {
  EFI_GUID PackageListGuid;
  uint32_t PackageLength;
};
static_assert(sizeof(EFI_HII_PACKAGE_LIST_HEADER) == 20);

struct EFI_HII_PACKAGE_HEADER {
  uint32_t Length : 24;
  uint32_t Type : 8;
};
static_assert(sizeof(EFI_HII_PACKAGE_HEADER) == 4);

#pragma pack(pop)

// The firmware installs this on the handle of an image that carries an HII resource.
struct EFI_HII_PACKAGE_LIST_PROTOCOL : EFI_HII_PACKAGE_LIST_HEADER {
  static constexpr EFI_GUID kGuid = Guid("6A1EE763-D47A-43B4-AABE-EF1DE2AB56FC");
};

using EFI_HII_DATABASE_NOTIFY = EFI_STATUS (*)(uint8_t PackageType, const EFI_GUID* PackageGuid,
                                               const EFI_HII_PACKAGE_HEADER* Package, EFI_HII_HANDLE,
                                               size_t NotifyType);

struct EFI_HII_DATABASE_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("EF9FC172-A1B2-4693-B327-6D32FC416042");
  using This = const EFI_HII_DATABASE_PROTOCOL*;

  EFI_STATUS (*NewPackageList)(This, const EFI_HII_PACKAGE_LIST_HEADER*, EFI_HANDLE Driver, EFI_HII_HANDLE* Handle);
  EFI_STATUS (*RemovePackageList)(This, EFI_HII_HANDLE);
  EFI_STATUS (*UpdatePackageList)(This, EFI_HII_HANDLE, const EFI_HII_PACKAGE_LIST_HEADER*);
  EFI_STATUS(*ListPackageLists)
  (This, uint8_t PackageType, const EFI_GUID* PackageGuid, size_t* Size, EFI_HII_HANDLE* Handles);
  EFI_STATUS (*ExportPackageLists)(This, EFI_HII_HANDLE, size_t* Size, EFI_HII_PACKAGE_LIST_HEADER* Buffer);
  EFI_STATUS(*RegisterPackageNotify)
  (This, uint8_t PackageType, const EFI_GUID* PackageGuid, EFI_HII_DATABASE_NOTIFY, size_t NotifyType,
   EFI_HANDLE* NotifyHandle);
  EFI_STATUS (*UnregisterPackageNotify)(This, EFI_HANDLE NotifyHandle);
  void* FindKeyboardLayouts;
  void* GetKeyboardLayout;
  void* SetKeyboardLayout;
  EFI_STATUS (*GetPackageListHandle)(This, EFI_HII_HANDLE, EFI_HANDLE* Driver);
};

struct EFI_HII_STRING_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("0FD96974-23AA-4CDC-B9CB-98D17750322A");
  using This = const EFI_HII_STRING_PROTOCOL*;

  EFI_STATUS(*NewString)
  (This, EFI_HII_HANDLE, EFI_STRING_ID* Id, const char* Language, const char16_t* LanguageName, const char16_t* String,
   const EFI_FONT_INFO*);
  EFI_STATUS(*GetString)
  (This, const char* Language, EFI_HII_HANDLE, EFI_STRING_ID, char16_t* String, size_t* Size, EFI_FONT_INFO**);
  EFI_STATUS(*SetString)
  (This, EFI_HII_HANDLE, EFI_STRING_ID, const char* Language, const char16_t* String, const EFI_FONT_INFO*);
  EFI_STATUS (*GetLanguages)(This, EFI_HII_HANDLE, char* Languages, size_t* Size);
  EFI_STATUS (*GetSecondaryLanguages)(This, EFI_HII_HANDLE, const char* Primary, char* Languages, size_t* Size);
};

struct EFI_IMAGE_INPUT {
  uint32_t Flags;
  uint16_t Width;
  uint16_t Height;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL* Bitmap;
};

struct EFI_IMAGE_OUTPUT {
  uint16_t Width;
  uint16_t Height;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL* Bitmap;
};
static_assert(sizeof(EFI_IMAGE_OUTPUT) == 16);

// With a mask of 0 and an empty font name the system font is used, in these colours.
struct EFI_FONT_DISPLAY_INFO {
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL ForegroundColor;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL BackgroundColor;
  uint32_t FontInfoMask;
  uint32_t FontStyle;
  uint16_t FontSize;
  char16_t FontName[1];
};
static_assert(sizeof(EFI_FONT_DISPLAY_INFO) == 20);

struct EFI_HII_ROW_INFO {
  size_t StartIndex;
  size_t EndIndex;
  size_t LineHeight;
  size_t LineWidth;
  size_t BaselineOffset;
};

inline constexpr uint32_t EFI_HII_OUT_FLAG_WRAP = 0x02;

struct EFI_HII_FONT_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("E9CA4775-8657-47FC-97E7-7ED65A084324");
  using This = const EFI_HII_FONT_PROTOCOL*;

  // With *Blt NULL the protocol allocates an image. The caller frees that, its bitmap and the rows.
  EFI_STATUS(*StringToImage)
  (This, uint32_t Flags, const char16_t* String, const EFI_FONT_DISPLAY_INFO*, EFI_IMAGE_OUTPUT** Blt, size_t X,
   size_t Y, EFI_HII_ROW_INFO** Rows, size_t* RowCount, size_t* Columns);
  void* StringIdToImage;
  // The caller frees both the image and its bitmap.
  EFI_STATUS (*GetGlyph)(This, char16_t Char, const EFI_FONT_DISPLAY_INFO*, EFI_IMAGE_OUTPUT** Blt, size_t* Baseline);
  void* GetFontInfo;
};

struct EFI_HII_IMAGE_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("31A6406A-6BDF-4E46-B2A2-EBAA89C40920");
  using This = const EFI_HII_IMAGE_PROTOCOL*;

  void* NewImage;
  EFI_STATUS (*GetImage)(This, EFI_HII_HANDLE, EFI_IMAGE_ID, EFI_IMAGE_INPUT* Image);
  void* SetImage;
  void* DrawImage;
  void* DrawImageId;
};

struct EFI_HII_CONFIG_ROUTING_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("587E72D7-CC50-4F79-8209-CA291FC1A10F");
  using This = const EFI_HII_CONFIG_ROUTING_PROTOCOL*;

  EFI_STATUS (*ExtractConfig)(This, const char16_t* Request, const char16_t** Progress, char16_t** Results);
  EFI_STATUS (*ExportConfig)(This, char16_t** Results);
  EFI_STATUS (*RouteConfig)(This, const char16_t* Configuration, const char16_t** Progress);
  EFI_STATUS(*BlockToConfig)
  (This, const char16_t* Request, const uint8_t* Block, size_t BlockSize, char16_t** Config, const char16_t** Progress);
  EFI_STATUS(*ConfigToBlock)
  (This, const char16_t* Response, uint8_t* Block, size_t* BlockSize, const char16_t** Progress);
  EFI_STATUS(*GetAltConfig)
  (This, const char16_t* Response, const EFI_GUID*, const char16_t* Name, const EFI_DEVICE_PATH_PROTOCOL*,
   const uint16_t* AltCfgId, char16_t** AltResponse);
};

using EFI_BROWSER_ACTION = size_t;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_CHANGING = 0;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_CHANGED = 1;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_RETRIEVE = 2;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_FORM_OPEN = 3;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_FORM_CLOSE = 4;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_DEFAULT_STANDARD = 0x1000;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_DEFAULT_MANUFACTURING = 0x1001;

using EFI_BROWSER_ACTION_REQUEST = size_t;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_NONE = 0;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_RESET = 1;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_SUBMIT = 2;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_EXIT = 3;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT = 4;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT = 5;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_APPLY = 6;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD = 7;

struct EFI_HII_CONFIG_ACCESS_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("330D4706-F2A0-4E4F-A369-B66FA8D54385");
  using This = const EFI_HII_CONFIG_ACCESS_PROTOCOL*;

  EFI_STATUS (*ExtractConfig)(This, const char16_t* Request, const char16_t** Progress, char16_t** Results);
  EFI_STATUS (*RouteConfig)(This, const char16_t* Configuration, const char16_t** Progress);
  EFI_STATUS(*Callback)
  (This, EFI_BROWSER_ACTION, EFI_QUESTION_ID, uint8_t Type, EFI_IFR_TYPE_VALUE* Value,
   EFI_BROWSER_ACTION_REQUEST* Request);
};

struct EFI_SCREEN_DESCRIPTOR {
  size_t LeftColumn;
  size_t RightColumn;
  size_t TopRow;
  size_t BottomRow;
};

struct EFI_FORM_BROWSER2_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("B9D4C360-BCFB-4F9B-9298-53C136982258");
  using This = const EFI_FORM_BROWSER2_PROTOCOL*;

  EFI_STATUS(*SendForm)
  (This, EFI_HII_HANDLE* Handles, size_t HandleCount, const EFI_GUID* FormSetGuid, EFI_FORM_ID,
   const EFI_SCREEN_DESCRIPTOR*, EFI_BROWSER_ACTION_REQUEST* Request);
  EFI_STATUS(*BrowserCallback)
  (This, size_t* ResultsSize, char16_t* Results, bool Retrieve, const EFI_GUID* VariableGuid,
   const char16_t* VariableName);
};
