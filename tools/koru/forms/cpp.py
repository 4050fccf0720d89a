"""Writes a compiled description as C++: a refboard::CompiledForms, and the ids that have names."""

_NOTICE = "// Made by tools/compile-forms.\n"


def _constants(scope, type, ids):
    rows = "".join(f"inline constexpr {type} {name} = {id};\n" for name, id in ids)
    return f"namespace {scope} {{\n{rows}}}\n\n"


def header(description, namespace):
    form_sets = description.form_sets
    return (
        f'{_NOTICE}#pragma once\n\n#include "refboard/forms/compiled_forms.h"\n\nnamespace {namespace} {{\n\n'
        + _constants("Question", "EFI_QUESTION_ID", [id for each in form_sets for id in each.question_names.items()])
        + _constants("String", "EFI_STRING_ID", [id for each in form_sets for id in each.strings.names.items()])
        + _constants("Variable", "uint32_t", [(each.label, each.id) for each in description.variables if each.label])
        + "const refboard::CompiledForms& Forms();\n\n}\n"
    )


def source(description, namespace, header_name):
    arrays = []

    def span(data):
        name = f"kBytes{len(arrays)}"
        lines = ['"' + "".join(f"\\{byte:o}" for byte in data[at : at + 32]) + '"' for at in range(0, len(data), 32)]
        arrays.append(f"alignas(8) const uint8_t {name}[] =\n" + ("\n".join(lines) or '""') + ";\n")
        return f"{{{name}, {len(data)}}}"

    def store(variable):
        factory_value = span(variable.optimal) if variable.has_factory_value else "{}"
        fields = f'u"{variable.name}", Guid("{variable.guid}"), {variable.attributes}, {variable.layout.size}'
        return f"  {{{fields}, {str(variable.is_routed).lower()}, {factory_value}}},\n"

    stores = [store(each) for each in description.variables if each.label]
    lists = [f"  ByteSpan{span(description.package_list(each))},\n" for each in description.form_sets]
    images = description.setup_data(), description.defaults_store("optimal"), description.defaults_store("failsafe")
    members = ", ".join(["kPackageLists", "kStores", *map(span, images)])
    return (
        f'{_NOTICE}#include "{header_name}"\n\n#include <array>\n\nnamespace {{\n\n{"".join(arrays)}\n'
        f"constexpr std::array<ByteSpan, {len(lists)}> kPackageLists{{{{\n{''.join(lists)}}}}};\n\n"
        f"constexpr std::array<refboard::CompiledStore, {len(stores)}> kStores{{{{\n{''.join(stores)}}}}};\n\n"
        f"constexpr refboard::CompiledForms kForms{{{members}}};\n\n}}\n\n"
        f"const refboard::CompiledForms& {namespace}::Forms() {{ return kForms; }}\n"
    )
