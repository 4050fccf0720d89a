// Writes IFR opcode by opcode, also the kinds and the mistakes that the form compiler never emits.
#pragma once

#include <string_view>
#include <vector>

#include "platform/base/pool.h"
#include "platform/uefi/hii.h"
#include "platform/uefi/ifr.h"

namespace ifr {

using Code = std::vector<uint8_t>;
using Codes = std::vector<Code>;

inline constexpr EFI_GUID kFormSet = Guid("5A1F0001-7E57-4F0B-8C1D-0123456789AB");
inline constexpr EFI_GUID kStoreGuid = Guid("5A1F0002-7E57-4F0B-8C1D-0123456789AB");

inline void Append(Code& code, const Code& bytes) { code.insert(code.end(), bytes.begin(), bytes.end()); }
inline void Append(Code& code, std::string_view name) {
  code.insert(code.end(), name.begin(), name.end());
  code.push_back(0);
}
template <typename Field>
void Append(Code& code, const Field& field) {
  for (uint8_t byte : BytesOf(field)) code.push_back(byte);
}

template <typename... Fields>
Code Pack(const Fields&... fields) {
  Code code;
  (Append(code, fields), ...);
  return code;
}

inline Code Join(const Codes& parts) {
  Code code;
  for (const Code& part : parts) Append(code, part);
  return code;
}

template <typename... Fields>
Code Op(uint8_t opcode, const Fields&... fields) {
  const Code body = Pack(fields...);
  return Pack(opcode, static_cast<uint8_t>(sizeof(EFI_IFR_OP_HEADER) + body.size()), body);
}

inline Code Scoped(Code op, const Codes& inner) {
  op[1] |= EFI_IFR_OP_HEADER::kScope;
  return Pack(op, Join(inner), Op(EFI_IFR_END_OP));
}

inline Code Number(uint64_t value, uint8_t type) {
  Code bytes = Pack(value);
  bytes.resize(size_t{1} << type);
  return bytes;
}

struct Q {
  uint16_t id;
  uint16_t offset = 0;
  uint8_t flags = 0;
  uint16_t store = 1;
};

// The prompt is string 1 and the help string 2.
template <typename... Fields>
Code Question(uint8_t opcode, Q q, const Codes& inner, const Fields&... fields) {
  return Scoped(Op(opcode, uint16_t{1}, uint16_t{2}, q.id, q.store, q.offset, q.flags, fields...), inner);
}

inline Code Numeric(Q q, const Codes& inner = {}, uint8_t type = 0) {
  return Question(EFI_IFR_NUMERIC_OP, q, inner, type, Number(3, type), Number(200, type), Number(5, type));
}
inline Code OneOf(Q q, const Codes& inner, uint8_t type = 0) {
  return Question(EFI_IFR_ONE_OF_OP, q, inner, type, Code(size_t{3} << type));
}
inline Code Checkbox(Q q, uint8_t flags = 0, const Codes& inner = {}) {
  return Question(EFI_IFR_CHECKBOX_OP, q, inner, flags);
}
inline Code String(Q q, uint8_t length, const Codes& inner = {}) {
  return Question(EFI_IFR_STRING_OP, q, inner, uint8_t{0}, length, uint8_t{0});
}
inline Code Password(Q q, uint16_t length) { return Question(EFI_IFR_PASSWORD_OP, q, {}, uint16_t{0}, length); }
inline Code OrderedList(Q q, uint8_t containers, const Codes& inner) {
  return Question(EFI_IFR_ORDERED_LIST_OP, q, inner, containers, uint8_t{0});
}
inline Code Action(Q q, uint16_t config = 0) { return Question(EFI_IFR_ACTION_OP, q, {}, config); }
template <typename... Fields>
Code Ref(uint16_t id, uint16_t form, const Fields&... more) {
  return Question(EFI_IFR_REF_OP, {id, 0xFFFF, 0, 0}, {}, form, more...);
}
inline Code Text() { return Op(EFI_IFR_TEXT_OP, uint16_t{1}, uint16_t{2}, uint16_t{0}); }
inline Code Subtitle(const Codes& inner = {}) {
  return Scoped(Op(EFI_IFR_SUBTITLE_OP, uint16_t{1}, uint16_t{2}, uint8_t{0}), inner);
}

// The option's text is string 100 + value.
inline Code Option(uint16_t value, uint8_t flags = 0, uint8_t type = 0) {
  return Op(EFI_IFR_ONE_OF_OPTION_OP, static_cast<uint16_t>(100 + value), flags, type, Number(value, type));
}
inline Code Default(uint64_t value, uint16_t id = 0, uint8_t type = 0) {
  return Op(EFI_IFR_DEFAULT_OP, id, type, Number(value, type));
}
inline Code DefaultBy(const Codes& expression) {
  return Scoped(Op(EFI_IFR_DEFAULT_OP, uint16_t{0}, uint8_t{EFI_IFR_TYPE_OTHER}),
                {Scoped(Op(EFI_IFR_VALUE_OP), expression)});
}

// The expression comes first among the inner opcodes.
inline Code SuppressIf(const Codes& inner) { return Scoped(Op(EFI_IFR_SUPPRESS_IF_OP), inner); }
inline Code GrayOutIf(const Codes& inner) { return Scoped(Op(EFI_IFR_GRAY_OUT_IF_OP), inner); }
inline Code InconsistentIf(uint16_t error, const Codes& inner) {
  return Scoped(Op(EFI_IFR_INCONSISTENT_IF_OP, error), inner);
}
inline Code NoSubmitIf(uint16_t error, const Codes& inner) { return Scoped(Op(EFI_IFR_NO_SUBMIT_IF_OP, error), inner); }

inline Code True() { return Op(EFI_IFR_TRUE_OP); }
inline Code False() { return Op(EFI_IFR_FALSE_OP); }
inline Code U8(uint8_t value) { return Op(EFI_IFR_UINT8_OP, value); }
inline Code U64(uint64_t value) { return Op(EFI_IFR_UINT64_OP, value); }
inline Code StringRef(uint16_t id) { return Op(EFI_IFR_STRING_REF1_OP, id); }
inline Code ValueOf(uint16_t question) { return Op(EFI_IFR_QUESTION_REF1_OP, question); }
inline Code Equals(uint16_t question, uint16_t value) { return Op(EFI_IFR_EQ_ID_VAL_OP, question, value); }

inline Code VarStore(uint16_t id, std::string_view name, uint16_t size, const EFI_GUID& guid = kStoreGuid) {
  return Op(EFI_IFR_VARSTORE_OP, guid, id, size, name);
}
inline Code EfiVarStore(uint16_t id, std::string_view name, uint16_t size, const EFI_GUID& guid = kStoreGuid) {
  return Op(EFI_IFR_VARSTORE_EFI_OP, id, guid, uint32_t{7}, size, name);
}
inline Code NameValueStore(uint16_t id) { return Op(EFI_IFR_VARSTORE_NAME_VALUE_OP, id, kStoreGuid); }

// The form's title is string 3, the form set's string 4.
inline Code Form(uint16_t id, const Codes& inner) { return Scoped(Op(EFI_IFR_FORM_OP, id, uint16_t{3}), inner); }
inline Code FormSet(const Codes& inner, const EFI_GUID& guid = kFormSet,
                    const EFI_GUID& class_guid = kPlatformSetupFormSetClass) {
  return Scoped(Op(EFI_IFR_FORM_SET_OP, guid, uint16_t{4}, uint16_t{2}, uint8_t{1}, class_guid), inner);
}

// A package list with nothing but the form set.
inline Code PackageList(const Code& form_set) {
  constexpr uint32_t kHeader = sizeof(EFI_HII_PACKAGE_HEADER);
  const Code packages =
      Pack(EFI_HII_PACKAGE_HEADER{static_cast<uint32_t>(kHeader + form_set.size()), EFI_HII_PACKAGE_FORMS}, form_set,
           EFI_HII_PACKAGE_HEADER{kHeader, EFI_HII_PACKAGE_END});
  return Pack(kFormSet, static_cast<uint32_t>(sizeof(EFI_HII_PACKAGE_LIST_HEADER) + packages.size()), packages);
}

inline const EFI_HII_PACKAGE_LIST_HEADER* AsList(const Code& list) {
  return reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(list.data());
}

}  // namespace ifr
