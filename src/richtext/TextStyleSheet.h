#pragma once

#include <QColor>
#include <QHash>
#include <QString>
#include <QTextCharFormat>
#include <vector>

class QTextDocument;

// The numbered text styles of a rich-text view. Every run of text in the view's document
// carries the number of its style (styleProperty), so styles can be found, compared, recoloured
// and re-applied. A style is a character format; besides Qt's own properties it may hold a
// hover colour and a mouse cursor (used while the mouse is over a link), and the link mark is
// Qt's anchor property. A run's link address is the run's own, not its style's.
class TextStyleSheet {
public:
    enum Property {
        styleProperty = QTextFormat::UserProperty + 0x5200,
        hoverColourProperty,
        cursorProperty,
    };

    int count() const { return int(m_styles.size()); }
    const QTextCharFormat& format(int style) const { return m_styles[std::size_t(style)].format; }
    QString name(int style) const { return m_styles[std::size_t(style)].name; }
    bool isStandard(int style) const { return m_styles[std::size_t(style)].standard; }

    int append(const QTextCharFormat& format, const QString& name = {}, bool standard = true);
    // The first style equal to format in every property, or -1.
    int find(const QTextCharFormat& format) const;
    // find(), or append() marked as not standard.
    int findOrAppend(const QTextCharFormat& format);
    void clear();

    // Every style's text colour becomes colour (the print procedure asks for black).
    void setAllColours(const QColor& colour);

    // The style a link scan wants for a run of the given style: with link, the link mark,
    // underline, not bold, aqua, red under the mouse and the hand cursor; without, the link mark
    // and underline off and the plain text colour. Found or appended like findOrAppend().
    int linkVariant(int style, bool link);
    void setPlainTextColour(const QColor& colour) { m_plainColour = colour; }
    // The colour under the mouse of a link whose style names none of its own; none by default.
    void setHoverColour(const QColor& colour) { m_hoverColour = colour; }
    QColor hoverColour() const { return m_hoverColour; }

    // The style number a run's format carries, or -1.
    static int styleOf(const QTextCharFormat& runFormat);
    static bool isLinkStyle(const QTextCharFormat& format);
    // A run's full format: its style, the style number and, for a link, its address.
    QTextCharFormat runFormat(int style, const QString& href = {}) const;
    // Tags a format with its style, appending the style when needed (for the RTF reader).
    QTextCharFormat adopt(const QTextCharFormat& format);
    // Re-applies every run's style, as after setAllColours().
    void applyTo(QTextDocument& document) const;

private:
    struct Style {
        QTextCharFormat format;
        QString name;
        bool standard = true;
    };
    static QByteArray keyOf(const QTextCharFormat& format);
    static QTextCharFormat styleFormatOf(const QTextCharFormat& format);

    std::vector<Style> m_styles;
    QHash<QByteArray, int> m_index;
    QColor m_plainColour = Qt::black;
    QColor m_hoverColour;
};
