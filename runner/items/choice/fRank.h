#pragma once

#include "runner/items/choice/ChoiceWindow.h"

#include <QLabel>
#include <QPointF>

#include <array>

class QFrame;

namespace runner::items {

// The ranking item window ("ranking"): the options (texts or pictures) stand
// in random order in the left half; the participant drags them into the
// coloured column on the right, top to bottom in the order wanted. Continue
// tidies the column (and asks for confirmation when message 119 is set) and
// stores each option's rank, with the time of its first press.
class fRank : public ChoiceWindow
{
    Q_OBJECT

public:
    static constexpr int MaxOptions = 12;
    static constexpr int TextLabels = 30;

    fRank();

    void Load() override;
    void Bar1_ButtonDown(const QString &button, const QString &index) override;

    // The control that shows option k (a text label or a picture).
    QLabel *option(int k) const;
    QLabel *Label1(int k) const { return m_texts.at(size_t(k)); }
    QLabel *Image2(int k) const { return m_pictures.at(size_t(k)); }
    QFrame *Shape2() const { return m_shape; }
    QLabel *lQuestion() const { return m_question; }
    int rank(int k) const { return m_entries.at(size_t(k)).Rank; }
    int startOption(int position) const { return m_entries.at(size_t(position)).StartOption; }
    bool laidOut() const { return m_laidOut; }

protected:
    void KeyDown(int &keyCode, int shift) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct RankEntry
    {
        QString Text;
        int Rank = 0;
        int StartOption = 0;
    };

    void Timer2_Timer();
    void Press(int k, const QPointF &at);
    void Drag(int k, const QPointF &at);
    void Continue();
    void Tidy();

    std::array<QLabel *, TextLabels + 1> m_texts{};
    std::array<QLabel *, MaxOptions + 1> m_pictures{};
    std::array<RankEntry, TextLabels + 1> m_entries{};
    QFrame *m_shape = nullptr;
    QLabel *m_label2 = nullptr;
    QLabel *m_label3 = nullptr;
    QLabel *m_question = nullptr;
    QTimer *m_timer2 = nullptr;

    int m_optionCount = 0;
    bool m_pictureMode = false;
    double m_optionSpacing = 20; // twips
    bool m_spacingPending = true;
    QPointF m_press;
    bool m_orderChanged = false;
    double m_optionFontSize = 0;
    bool m_laidOut = false;
    int m_dragging = 0;
};

} // namespace runner::items
