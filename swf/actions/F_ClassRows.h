// Families of classes that differ only by one row of a table (a number and a
// name) share one C++ class. Each row still gets a class reference of its own, so
// lists create the right member of the family and the message log prints the
// row's name.
#pragma once

#include <array>
#include <cstdint>
#include <iterator>
#include <memory>
#include <utility>

#include "swf/core/F_Base.h"

namespace swf {

struct tClassRow {
    uint16_t Number;
    const char* Name;
};

namespace detail {

template <class T, const auto& Rows, size_t... I>
std::array<tSWFClassRef, sizeof...(I)> MakeRowClassRefs(std::index_sequence<I...>) {
    return {{tSWFClassRef{Rows[I].Name, [](tSWF* owner, uint8_t style) -> std::unique_ptr<tSWFItem> {
                              return std::make_unique<T>(owner, style, Rows[I]);
                          }}...}};
}

}  // namespace detail

// One class reference per row of `Rows`; T is constructed as T(owner, style, row).
template <class T, const auto& Rows>
const std::array<tSWFClassRef, std::size(Rows)>& RowClassRefs() {
    static const auto refs = detail::MakeRowClassRefs<T, Rows>(std::make_index_sequence<std::size(Rows)>());
    return refs;
}

}  // namespace swf
