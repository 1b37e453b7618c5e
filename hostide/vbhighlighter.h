// Colours Visual Basic code in a code window: keywords, strings, comments and
// numbers, in colours that suit the window's palette (light or dark).
#pragma once

#include <QColor>
#include <QList>
#include <QPalette>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

namespace hostide {

enum class VbToken { Keyword, String, Comment, Number };

struct VbSpan {
    VbToken kind;
    int start = 0;
    int length = 0;
    bool operator==(const VbSpan&) const = default;
};

// The coloured parts of one line of code, left to right. Each line stands on
// its own: a string ends at its line's end, and a comment (' or Rem) runs to
// it, a line continuation included. (A comment continued over the next line
// colours its first line only: carrying it on would take the blocks' user
// state, which holds the code window's line ends.)
QList<VbSpan> VbTokens(const QString& line);

class VbHighlighter : public QSyntaxHighlighter {
    Q_OBJECT

public:
    explicit VbHighlighter(QTextDocument* document, const QPalette& palette);
    // The colours for `palette`: darker hues on a light base, lighter on a dark one.
    void UsePalette(const QPalette& palette);
    QTextCharFormat Format(VbToken kind) const { return mFormats[int(kind)]; }

protected:
    void highlightBlock(const QString& text) override;

private:
    QTextCharFormat mFormats[4];
};

} // namespace hostide
