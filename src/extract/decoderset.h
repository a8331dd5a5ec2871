#pragma once

#include "decoder.h"

#include <bitset>

// One flag per row of the decoder table, for instance the decoder switches a
// user turned on.
class DecoderSet
{
public:
    bool contains(DecoderId id) const { return m_bits.test(std::size_t(id)); }
    void set(DecoderId id, bool on = true) { m_bits.set(std::size_t(id), on); }
    bool operator==(const DecoderSet &other) const = default;

private:
    std::bitset<decoderCount> m_bits;
};
