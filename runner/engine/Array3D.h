#pragma once

#include "runner/engine/RoutineError.h"

#include <QList>
#include <QtGlobal>

namespace runner::engine {

// A three-dimensional table with inclusive bounds 0..upper on each index,
// as Responses and ResponseTimes are dimensioned (questionnaire, item,
// response column). An index outside the bounds is a subscript error.
template <typename T> class Array3D
{
public:
    Array3D() = default;
    Array3D(int upper1, int upper2, int upper3) { allocate(upper1, upper2, upper3); }

    // Fresh table, every element default (0 or an empty variant).
    void allocate(int upper1, int upper2, int upper3)
    {
        if (upper1 < 0 || upper2 < 0 || upper3 < 0)
            throw RoutineError::subscript();
        m_upper1 = upper1;
        m_upper2 = upper2;
        m_upper3 = upper3;
        m_cells = QList<T>(qsizetype(upper1 + 1) * (upper2 + 1) * (upper3 + 1));
    }
    void clear()
    {
        m_cells.clear();
        m_upper1 = m_upper2 = m_upper3 = -1;
    }

    bool isEmpty() const { return m_cells.isEmpty(); }
    int upper1() const { return m_upper1; } // -1 when not allocated
    int upper2() const { return m_upper2; }
    int upper3() const { return m_upper3; }
    bool contains(int i, int j, int k) const
    {
        return i >= 0 && i <= m_upper1 && j >= 0 && j <= m_upper2 && k >= 0 && k <= m_upper3;
    }

    T &operator()(int i, int j, int k) { return m_cells[offset(i, j, k)]; }
    const T &operator()(int i, int j, int k) const { return m_cells[offset(i, j, k)]; }

private:
    qsizetype offset(int i, int j, int k) const
    {
        if (!contains(i, j, k))
            throw RoutineError::subscript();
        return (qsizetype(i) * (m_upper2 + 1) + j) * (m_upper3 + 1) + k;
    }

    QList<T> m_cells;
    int m_upper1 = -1;
    int m_upper2 = -1;
    int m_upper3 = -1;
};

} // namespace runner::engine
