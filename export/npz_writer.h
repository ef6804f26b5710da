#pragma once
// numpy's array files: an .npy file (format 1.0: a magic string, a Python-literal header padded
// to 64 bytes, the little-endian values in C order) and an .npz archive of them (a zip file whose
// members are stored, not compressed, so no library is needed to write it).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace exporter {

struct NpyArray {
    std::string name;           // the member's name in an archive, without ".npy"
    std::string descr;          // the element type: "<f8" or "<i8"
    std::vector<size_t> shape;  // empty: a single value
    std::string data;           // the values' bytes, little endian, C order
};

// Arrays of 64-bit values of the given shape (the product of its entries values).
NpyArray int64Array(std::string name, std::vector<size_t> shape,
                    const std::vector<int64_t>& values);
NpyArray float64Array(std::string name, std::vector<size_t> shape,
                      const std::vector<double>& values);

// The bytes of the .npy file of an array.
std::string npyBytes(const NpyArray& array);

// The CRC-32 of a zip member (the polynomial of zip and PNG).
uint32_t crc32(const std::string& bytes);

// The bytes of an .npz archive holding each array as NAME.npy, in the given order. Throws
// std::length_error when the archive would pass the 4 GiB of a zip file without extensions.
std::string npzBytes(const std::vector<NpyArray>& arrays);

}  // namespace exporter
