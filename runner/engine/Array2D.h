#pragma once

#include "runner/engine/RoutineError.h"

#include <QList>
#include <QtGlobal>

namespace runner::engine {

// A two-dimensional table with inclusive bounds 0..rows, 0..columns, as the
// session's stores are dimensioned. An index outside the bounds is the
// subscript error of the routine that used it, never a stray write.
template <typename T> class Array2D
{
public:
    Array2D() = default;
    Array2D(int upper1, int upper2) { allocate(upper1, upper2); }

    // Fresh table, every element default (empty text, 0, empty variant).
    void allocate(int upper1, int upper2)
    {
        if (upper1 < 0 || upper2 < 0)
            throw RoutineError::subscript();
        m_upper1 = upper1;
        m_upper2 = upper2;
        m_cells = QList<T>(qsizetype(upper1 + 1) * (upper2 + 1));
    }
    void clear()
    {
        m_cells.clear();
        m_upper1 = m_upper2 = -1;
    }

    bool isEmpty() const { return m_cells.isEmpty(); }
    int upper1() const { return m_upper1; } // -1 when not allocated
    int upper2() const { return m_upper2; }
    bool contains(int i, int j) const { return i >= 0 && i <= m_upper1 && j >= 0 && j <= m_upper2; }

    T &operator()(int i, int j) { return m_cells[offset(i, j)]; }
    const T &operator()(int i, int j) const { return m_cells[offset(i, j)]; }

private:
    qsizetype offset(int i, int j) const
    {
        if (!contains(i, j))
            throw RoutineError::subscript();
        return qsizetype(i) * (m_upper2 + 1) + j;
    }

    QList<T> m_cells;
    int m_upper1 = -1;
    int m_upper2 = -1;
};

} // namespace runner::engine
