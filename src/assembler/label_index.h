// Names looked up in constant time: the labels of a program by name.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "machine/records.h"

namespace etabli {

// Hashes a std::string and a std::string_view alike, so that a map keyed by
// std::string is searched with a view of the source line.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

// The address of each label by name, built as the labels are defined; a
// name keeps its first definition.
class LabelIndex {
 public:
  LabelIndex() = default;
  // The labels of a list made earlier, in its order.
  explicit LabelIndex(const std::vector<TEtiq>& labels) {
    addresses_.reserve(labels.size());
    for (const TEtiq& label : labels) add(label);
  }

  void add(const TEtiq& label) { addresses_.try_emplace(label.Nom, label.Adresse); }
  // The label's address, or nullptr when no label has that name.
  const uint16_t* addressOf(std::string_view name) const {
    const auto it = addresses_.find(name);
    return it == addresses_.end() ? nullptr : &it->second;
  }

 private:
  std::unordered_map<std::string, uint16_t, NameHash, std::equal_to<>> addresses_;
};

}  // namespace etabli
