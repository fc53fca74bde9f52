// Symbols come from each object's own ELF symbol table (.symtab), read from
// its file. dladdr() and backtrace_symbols() see only the dynamic symbol
// table, which a test program built without -rdynamic leaves without its
// static functions and test bodies, so a backtrace would be bare addresses;
// the libraries that read debug information are not the standard library.

#include "system/backtrace.hpp"

#include <cxxabi.h>
#include <elf.h>
#include <link.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "cli_parse/text/os_text.hpp"

namespace cli_parse::harness {
namespace {

struct Symbol {
  std::uintptr_t start;
  std::uintptr_t size;
  std::string name;
};

// The function symbols of one ELF file, sorted by address.
class SymbolTable {
 public:
  explicit SymbolTable(const std::string& path) { load(path); }

  const Symbol* find(std::uintptr_t address) const {
    auto it = std::upper_bound(symbols_.begin(), symbols_.end(), address,
                               [](std::uintptr_t a, const Symbol& s) { return a < s.start; });
    if (it == symbols_.begin()) return nullptr;
    --it;
    if (it->size != 0 && address >= it->start + it->size) return nullptr;
    return &*it;
  }

 private:
  template <class T>
  static bool read_at(std::ifstream& in, std::uint64_t offset, T& value) {
    in.seekg(static_cast<std::streamoff>(offset));
    return static_cast<bool>(in.read(reinterpret_cast<char*>(&value), sizeof value));
  }

  void load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    Elf64_Ehdr header{};
    if (!read_at(in, 0, header)) return;
    if (std::char_traits<char>::compare(reinterpret_cast<const char*>(header.e_ident), ELFMAG,
                                        SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr)) {
      return;
    }
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    in.seekg(static_cast<std::streamoff>(header.e_shoff));
    if (!in.read(reinterpret_cast<char*>(sections.data()),
                 static_cast<std::streamsize>(sections.size() * sizeof(Elf64_Shdr)))) {
      return;
    }
    // The full symbol table names static functions too; the dynamic one is
    // all a stripped object keeps.
    for (const std::uint32_t wanted : {SHT_SYMTAB, SHT_DYNSYM}) {
      for (const Elf64_Shdr& section : sections) {
        if (section.sh_type != wanted || section.sh_link >= sections.size()) continue;
        load_symbols(in, section, sections[section.sh_link]);
      }
      if (!symbols_.empty()) break;
    }
    std::sort(symbols_.begin(), symbols_.end(),
              [](const Symbol& a, const Symbol& b) { return a.start < b.start; });
  }

  void load_symbols(std::ifstream& in, const Elf64_Shdr& table, const Elf64_Shdr& strings) {
    std::string names(strings.sh_size, '\0');
    in.seekg(static_cast<std::streamoff>(strings.sh_offset));
    if (!in.read(names.data(), static_cast<std::streamsize>(names.size()))) return;
    const std::size_t count = table.sh_entsize == 0 ? 0 : table.sh_size / table.sh_entsize;
    std::vector<Elf64_Sym> entries(count);
    in.seekg(static_cast<std::streamoff>(table.sh_offset));
    if (!in.read(reinterpret_cast<char*>(entries.data()),
                 static_cast<std::streamsize>(count * sizeof(Elf64_Sym)))) {
      return;
    }
    for (const Elf64_Sym& entry : entries) {
      if (ELF64_ST_TYPE(entry.st_info) != STT_FUNC || entry.st_value == 0 ||
          entry.st_name >= names.size()) {
        continue;
      }
      symbols_.push_back(Symbol{entry.st_value, entry.st_size, names.c_str() + entry.st_name});
    }
  }

  std::vector<Symbol> symbols_;
};

struct LoadedObject {
  std::string path;
  std::uintptr_t bias = 0;
};

std::optional<LoadedObject> object_of(std::uintptr_t address) {
  struct Search {
    std::uintptr_t address;
    std::optional<LoadedObject> found;
  } search{address, std::nullopt};
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        auto* s = static_cast<Search*>(data);
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& segment = info->dlpi_phdr[i];
          if (segment.p_type != PT_LOAD) continue;
          const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
          if (s->address >= begin && s->address < begin + segment.p_memsz) {
            const bool main_program = info->dlpi_name == nullptr || info->dlpi_name[0] == '\0';
            s->found =
                LoadedObject{main_program ? "/proc/self/exe" : info->dlpi_name, info->dlpi_addr};
            return 1;
          }
        }
        return 0;
      },
      &search);
  return search.found;
}

std::string hex(std::uintptr_t value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "0x%jx", static_cast<std::uintmax_t>(value));
  return buffer;
}

}  // namespace

std::string demangle(const char* mangled) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> text(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && text ? std::string(text.get()) : std::string(mangled);
}

std::string format_backtrace(std::span<void* const> frames) {
  // Symbol tables are read once per object and kept: failing tests on several
  // threads may ask at the same time.
  static std::mutex mutex;
  static std::map<std::string, SymbolTable> tables;

  std::string out = "stack backtrace:\n";
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const auto address = reinterpret_cast<std::uintptr_t>(frames[i]);
    // A return address points after the call; look up the call itself.
    const std::uintptr_t lookup = address == 0 ? 0 : address - 1;
    char index[32];
    std::snprintf(index, sizeof index, "%4zu: ", i);
    out += index;
    const std::optional<LoadedObject> object = object_of(lookup);
    const Symbol* symbol = nullptr;
    std::unique_lock lock(mutex);
    if (object) {
      auto it = tables.find(object->path);
      if (it == tables.end()) it = tables.try_emplace(object->path, object->path).first;
      symbol = it->second.find(lookup - object->bias);
    }
    if (symbol != nullptr) {
      out += demangle(symbol->name.c_str());
      out += '+';
      out += hex(lookup - object->bias - symbol->start + 1);
    } else {
      out += hex(address);
      if (object) out += " (" + std::string(text::last_path_component(object->path)) + ")";
    }
    lock.unlock();
    out += '\n';
  }
  return out;
}

}  // namespace cli_parse::harness
