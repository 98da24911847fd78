// The marker of every fixed-layout message record, and what a record type must offer: its image
// size and a field-by-field write and read (never a copy of the struct's memory, whose layout and
// byte order belong to the compiler, not to the wire).
#pragma once

#include <concepts>
#include <cstddef>

#include "multiplayer/RecordReader.h"
#include "multiplayer/RecordWriter.h"

namespace MessageStructs {

struct BluetoothMessage {};

template <class T>
concept MessageRecord = std::derived_from<T, BluetoothMessage> && requires(const T& record, RecordWriter& writer,
                                                                           RecordReader& reader) {
    { T::Size } -> std::convertible_to<std::size_t>;
    record.write(writer);
    { T::read(reader) } -> std::same_as<T>;
};

}  // namespace MessageStructs
