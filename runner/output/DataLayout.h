#pragma once

#include <QList>
#include <QString>

namespace runner::output {

// One response column of an item.
struct DataColumn
{
    enum : qint16 { Number = 0, Text = 1, NotWritten = 2 };

    QString ColumnName;
    bool WriteData = false;
    bool WriteRT = false;
    qint16 TextFlag = Number;
};

// The columns of every questionnaire of the experiment, per questionnaire
// position q (1 to QuestionnaireCount, the order of QuestionnaireList),
// item (1 to ItemsPerQuestionnaire) and column (1 to ColumnsPerItem).
// Built at the start of every session; item windows that take several
// answers change their item's column count, and windows that store a text
// answer mark its column as text. Index 0 of each level is unused.
// Header-only so that the session state can hold it.
class DataLayout
{
public:
    // Sizes the tables for the experiment (all empty): done by the experiment
    // reader once it knows the questionnaires and the largest counts.
    void allocate(int questionnaireCount, int maxItemCount, int maxColumnCount)
    {
        m_maxColumns = qMax(1, maxColumnCount);
        m_items.clear();
        m_items.resize(questionnaireCount + 1);
        m_itemCount = QList<qint16>(questionnaireCount + 1, 0);
        for (auto &items : m_items)
            items.resize(qMax(1, maxItemCount) + 1);
    }
    void clear()
    {
        m_items.clear();
        m_itemCount.clear();
        m_maxColumns = 0;
    }

    int QuestionnaireCount() const { return qMax(0, int(m_itemCount.size()) - 1); }
    int MaxColumnCount() const { return m_maxColumns; }

    int ItemsPerQuestionnaire(int q) const { return inQ(q) ? m_itemCount[q] : 0; }
    void setItemsPerQuestionnaire(int q, int count)
    {
        if (!inQ(q))
            return;
        m_itemCount[q] = qint16(count);
        if (m_items[q].size() <= count)
            m_items[q].resize(count + 1);
    }

    int ColumnsPerItem(int q, int item) const { return inItem(q, item) ? m_items[q][item].count : 0; }
    void setColumnsPerItem(int q, int item, int count)
    {
        if (!inQ(q) || item < 0)
            return;
        if (m_items[q].size() <= item)
            m_items[q].resize(item + 1);
        Item &it = m_items[q][item];
        it.count = count;
        if (it.columns.size() <= count)
            it.columns.resize(qMax(count, m_maxColumns) + 1);
    }

    // Column entries beyond an item's count carry no meaning but exist, as
    // the tables are sized to the largest counts.
    const DataColumn &column(int q, int item, int column) const
    {
        static const DataColumn none;
        if (!inItem(q, item) || column < 0 || column >= m_items[q][item].columns.size())
            return none;
        return m_items[q][item].columns[column];
    }
    DataColumn &column(int q, int item, int column)
    {
        Item &it = m_items[q][item];
        if (it.columns.size() <= column)
            it.columns.resize(qMax(column, m_maxColumns) + 1);
        return it.columns[column];
    }

    // A window that stores a text answer in a column marks it; nothing sets it back.
    void setTextFlag(int q, int item, int col, qint16 flag)
    {
        if (inItem(q, item) && col >= 0)
            column(q, item, col).TextFlag = flag;
    }

private:
    struct Item
    {
        int count = 0;
        QList<DataColumn> columns;
    };
    bool inQ(int q) const { return q >= 0 && q < m_itemCount.size(); }
    bool inItem(int q, int item) const { return inQ(q) && item >= 0 && item < m_items[q].size(); }

    QList<QList<Item>> m_items;
    QList<qint16> m_itemCount;
    int m_maxColumns = 0;
};

} // namespace runner::output
