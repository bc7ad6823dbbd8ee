// The application's managed state: one value of each type, registered once at start-up,
// living until the application ends.
#pragma once

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace pagora::shell {

class StateRegistry {
 public:
  // False, leaving the registry as it was, when a T is already managed.
  template <class T>
  bool manage(std::unique_ptr<T> state) {
    if (get<T>() != nullptr || !state) return false;
    states_.emplace_back(std::type_index(typeid(T)), std::shared_ptr<void>(std::move(state)));
    return true;
  }

  template <class T>
  T* get() const noexcept {
    for (const auto& [type, state] : states_) {
      if (type == std::type_index(typeid(T))) return static_cast<T*>(state.get());
    }
    return nullptr;
  }

 private:
  std::vector<std::pair<std::type_index, std::shared_ptr<void>>> states_;
};

}  // namespace pagora::shell
