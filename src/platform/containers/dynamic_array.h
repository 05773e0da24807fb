#pragma once
// A one-dimensional array inside a show record that can be "never sized" (as opposed to
// empty) and keeps the lower bound it was given; the show file records both. Plain data;
// used on the UI thread.
#include <cstdint>
#include <vector>

namespace kvx {

template<typename T> class DynamicArray
{
public:
    DynamicArray() = default;

    bool isSized() const { return m_sized; }
    int32_t lowerBound() const { return m_lower; }
    int32_t upperBound() const { return m_lower + int32_t(m_items.size()) - 1; }
    int32_t count() const { return int32_t(m_items.size()); }

    // Bounds lowerBound..upper, every element back to its default.
    void redim(int32_t upper, int32_t lowerBound = 0)
    {
        m_sized = true;
        m_lower = lowerBound;
        m_items.assign(upper >= lowerBound ? std::size_t(upper - lowerBound + 1) : 0, T {});
    }
    // New upper bound keeping the elements that stay in range.
    void redimPreserve(int32_t upper)
    {
        m_sized = true;
        m_items.resize(upper >= m_lower ? std::size_t(upper - m_lower + 1) : 0);
    }
    // Back to the never-sized state.
    void erase()
    {
        m_sized = false;
        m_lower = 0;
        m_items.clear();
    }

    bool contains(int32_t i) const { return i >= m_lower && i <= upperBound(); }
    T &operator[](int32_t i) { return m_items[std::size_t(i - m_lower)]; }
    const T &operator[](int32_t i) const { return m_items[std::size_t(i - m_lower)]; }

    const std::vector<T> &items() const { return m_items; }
    std::vector<T> &items() { return m_items; }

    bool operator==(const DynamicArray &) const = default;

private:
    bool m_sized = false;
    int32_t m_lower = 0;
    std::vector<T> m_items;
};

} // namespace kvx
