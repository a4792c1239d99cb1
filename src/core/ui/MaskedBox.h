#pragma once

#include <QLineEdit>
#include <QString>

// Masked boxes on screen: a line edit as wide as its mask ("##,##", "###",
// "##-##-####"; '#' a digit, anything else a literal), showing "_" in every
// empty position and typing positionally: a digit replaces the position under
// the cursor and the cursor moves on over the literals, so a 4 in the first
// position and a 5 in the first decimal position give "4_,5_". A box
// entered by the keys (Tab, Enter, a window moving the focus) takes what is
// typed from its first position; a click leaves the cursor where it is put.
// The rules of the texts are in core/MaskedText.h; read a box with
// textoMascara().
namespace lumiro::ui {

// Sets a line edit up as a masked box (an empty mask removes the mask).
void configuraMascara(QLineEdit* box, const QString& mask);

// The box's text as shown, "_" included ("5_,__").
QString textoMascara(const QLineEdit* box);
// The mask the box was set up with ("##,##"), also while it shows a value
// whole; empty for a plain box.
QString mascara(const QLineEdit* box);
// Shows a text in the box, laid into its mask (masked::display); a text the
// mask cannot hold (masked::fits) is shown whole with the mask taken off, and
// the next text that fits puts it back.
void mostraMascara(QLineEdit* box, const QString& text);

// A line edit made a masked box at construction.
class MaskedBox : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskedBox(const QString& mask, QWidget* parent = nullptr);
    const QString& mask() const { return mask_; }
    // As textoMascara / mostraMascara.
    QString maskedText() const { return textoMascara(this); }
    void setMaskedText(const QString& text) { mostraMascara(this, text); }

private:
    QString mask_;
};

} // namespace lumiro::ui
