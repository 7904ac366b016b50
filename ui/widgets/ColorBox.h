#pragma once

#include "widgets/OwnerDrawnComboBox.h"

#include <QColor>
#include <QPalette>
#include <array>

// One colour of the background chooser: a fixed colour, written as the platform writes it
// (0x00BBGGRR, red in the low byte), or a system colour taken from a role of the desktop's
// palette at the time it is used.
struct NamedColor {
    const char* Identifier;
    bool IsSystem;
    unsigned Rgb; // fixed colours: red in the low byte
    QPalette::ColorGroup Group; // system colours
    QPalette::ColorRole Role; // system colours

    QColor Resolve() const;
};

inline constexpr int kNamedColorCount = 47;
// The 16 standard colours, the 4 extended ones, then the 27 system colours.
extern const std::array<NamedColor, kNamedColorCount> NamedColors;

// A drop-down list of the named colours, each item a small colour square followed by the
// colour's identifier (such as clBlack). A system colour follows the desktop: it is looked
// up whenever it is drawn or asked for, so a change of the desktop's colours shows at once.
// The list starts on clBlack; currentIndexChanged tells of a new choice.
class ColorBox : public OwnerDrawnComboBox {
public:
    static constexpr int kItemHeight = 16;
    static constexpr int kVisibleItems = 8;

    explicit ColorBox(QWidget* parent = nullptr);

    // The colour of the current item (black when there is none).
    QColor SelectedColor() const;
    // The colour of item `index` as it is now; invalid outside the list.
    QColor ItemColor(int index) const;

    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
