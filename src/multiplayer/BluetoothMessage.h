// The marker of every fixed-layout message record, and what a record type must offer: its image
// size and its fields listed once, in wire order, in `fields(record, visitor)`. The writer and the
// reader walk that one list, so the two directions cannot drift apart; the image is built field by
// field (never a copy of the struct's memory, whose layout and byte order belong to the compiler,
// not to the wire).
#pragma once

#include <concepts>
#include <cstddef>

#include "multiplayer/RecordReader.h"
#include "multiplayer/RecordWriter.h"

namespace MessageStructs {

struct BluetoothMessage {};

template <class T>
concept MessageRecord = std::derived_from<T, BluetoothMessage> && std::default_initializable<T> &&
                        requires(const T& record, T& target, RecordWriter& writer, RecordReader& reader) {
    { T::Size } -> std::convertible_to<std::size_t>;
    T::fields(record, writer);
    T::fields(target, reader);
};

}  // namespace MessageStructs
