#pragma once
// A two-dimensional zero-based array whose first index varies fastest in memory, the order
// in which the show file lists such arrays. Plain data; used on the UI thread.
#include <cstddef>
#include <vector>

namespace kvx {

template<typename T> class Array2D
{
public:
    Array2D() = default;
    Array2D(int upper1, int upper2) { redim(upper1, upper2); }

    // Gives the array the bounds 0..upper1 by 0..upper2; every element returns to its
    // default (the old contents are discarded).
    void redim(int upper1, int upper2)
    {
        m_size1 = upper1 < 0 ? 0 : upper1 + 1;
        m_size2 = upper2 < 0 ? 0 : upper2 + 1;
        m_items.assign(std::size_t(m_size1) * std::size_t(m_size2), T {});
    }

    // Changes the last bound while keeping the elements that stay in range.
    void redimPreserve(int upper2)
    {
        m_size2 = upper2 < 0 ? 0 : upper2 + 1;
        m_items.resize(std::size_t(m_size1) * std::size_t(m_size2));
    }

    int upperBound1() const { return m_size1 - 1; }
    int upperBound2() const { return m_size2 - 1; }
    bool contains(int i, int j) const { return i >= 0 && j >= 0 && i < m_size1 && j < m_size2; }

    T &operator()(int i, int j) { return m_items[index(i, j)]; }
    const T &operator()(int i, int j) const { return m_items[index(i, j)]; }

    // The elements in file order (first index fastest).
    const std::vector<T> &items() const { return m_items; }
    std::vector<T> &items() { return m_items; }

    bool operator==(const Array2D &) const = default;

private:
    std::size_t index(int i, int j) const
    {
        return std::size_t(i) + std::size_t(j) * std::size_t(m_size1);
    }

    int m_size1 = 0;
    int m_size2 = 0;
    std::vector<T> m_items;
};

} // namespace kvx
