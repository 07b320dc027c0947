// Lua glue of "vector_string", the list of strings scripts receive and hand back. Indices are
// 0-based; one outside the list raises a Lua error instead of reading or erasing past the end.
#include <luabind/luabind.hpp>

#include <stdexcept>
#include <string>
#include <vector>

#include "Tamberin/Core/Script/CScriptManager.h"

namespace {

using StringList = std::vector<std::string>;

std::size_t CheckedIndex(const StringList& list, int index) {
  if (index < 0 || std::size_t(index) >= list.size())
    throw std::out_of_range("vector_string index " + std::to_string(index) + " outside 0.." +
                            std::to_string(int(list.size()) - 1));
  return std::size_t(index);
}

void PushBack(StringList& list, const std::string& text) { list.push_back(text); }
std::string Get(const StringList& list, int index) { return list[CheckedIndex(list, index)]; }
int Size(const StringList& list) { return int(list.size()); }
void Erase(StringList& list, int index) { list.erase(list.begin() + std::ptrdiff_t(CheckedIndex(list, index))); }

}  // namespace

void BindVectorString() {
  luabind::module(Tamberin::CScriptManager::Instance()->GetState())
      [luabind::class_<StringList>("vector_string")
           .def("push_back", &PushBack)
           .def("get", &Get)
           .def("size", &Size)
           .def("erase", &Erase)];
}
