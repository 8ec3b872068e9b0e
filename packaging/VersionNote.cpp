// The program's version information, kept in an ELF note so that standard tools read it from the file:
//   readelf -n skripta                          lists the note (owner "Quill", type NT_VERSION)
//   readelf -p .note.quill.version skripta      shows each field; readelf drops the bytes of non-ASCII letters,
//   objcopy -O binary --only-section=.note.quill.version skripta /dev/stdout | strings -e S   shows them whole.
// The description is a run of NUL-terminated "Key=Value" strings in UTF-8; the keys are those of a Windows
// version resource, so Language and CodePage together stand for its translation 0419 04E3.
// tests/packaging checks the fields against the project's version.

#include <array>
#include <cstddef>
#include <cstdint>

namespace {

constexpr char kOwner[] = "Quill";

constexpr char kFields[] =
    "FileVersion=2.0.0.0\0"
    "ProductVersion=2.0.0.0\0"
    "FileDescription=Редактор текстов\0"
    "ProductName=Скрипта\0"
    "Language=Russian (0x0419)\0"
    "CodePage=1251\0"
    "CompanyName=Quill developers\0"
    "LegalCopyright=Copyright (c) 2026 Quill developers. MIT licence.\0"
    "Comments=A small rich-text editor for RTF documents.";

// NT_VERSION: readelf names this generic type for any owner.
constexpr std::uint32_t kNoteTypeVersion = 1;

constexpr std::size_t paddedToWord(std::size_t size) { return (size + 3) / 4 * 4; }

template <std::size_t Padded, std::size_t Size>
constexpr std::array<char, Padded> padded(const char (&text)[Size])
{
    std::array<char, Padded> out{};
    for (std::size_t i = 0; i < Size; ++i)
        out[i] = text[i];
    return out;
}

// The layout every ELF note has: sizes and type, then owner and description, each padded to 4 bytes.
struct VersionNote {
    std::uint32_t ownerSize;
    std::uint32_t fieldsSize;
    std::uint32_t type;
    std::array<char, paddedToWord(sizeof kOwner)> owner;
    std::array<char, paddedToWord(sizeof kFields)> fields;
};

// Notes are read in 4-byte steps, so the compiler must not widen the alignment of this object.
alignas(4) [[gnu::section(".note.quill.version"), gnu::used]] constexpr VersionNote versionNote{
    sizeof kOwner,
    sizeof kFields,
    kNoteTypeVersion,
    padded<paddedToWord(sizeof kOwner)>(kOwner),
    padded<paddedToWord(sizeof kFields)>(kFields),
};

} // namespace
