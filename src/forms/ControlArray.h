/*
 * Builds a fixed number of like controls in place and gives each its index from 0 to N-1. They
 * live inside the array, so the array must stay alive while the form still uses its pointers to
 * them.
 */
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <utility>

namespace tb {

class Form;

// A control array: N controls of one kind sharing a name, reached by index.
template <class T, std::size_t N> class ControlArray {
public:
    ControlArray(Form& form, const std::string& name)
        : items_(make(form, name, std::make_index_sequence<N>{})) {}

    // The index is not checked; it must lie from 0 to N-1.
    T& operator[](int i) { return items_[static_cast<std::size_t>(i)]; }
    const T& operator[](int i) const { return items_[static_cast<std::size_t>(i)]; }
    static constexpr int size() { return static_cast<int>(N); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    template <std::size_t... I>
    static std::array<T, N> make(Form& form, const std::string& name, std::index_sequence<I...>) {
        // Braces evaluate left to right, so the elements register in index order. Each is built
        // directly in its final place, which non-copyable controls need.
        return {{T(form, name, static_cast<int>(I))...}};
    }

    std::array<T, N> items_;
};

} // namespace tb
