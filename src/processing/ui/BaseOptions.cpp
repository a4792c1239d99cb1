/*
 * Lays out four radio buttons in one row, one for each one-off base, and converts between the
 * checked button and oneoff::Base by position. Every click on any of them is passed on as
 * chosen().
 */
#include "BaseOptions.h"

#include "core/TextIds.h"

#include <QHBoxLayout>
#include <QRadioButton>

namespace lumiro::processing::ui {

BaseOptions::BaseOptions(Session& session, int captionText, QWidget* parent)
    : QGroupBox(session.text(captionText), parent)
{
    setObjectName(QStringLiteral("Frame1"));
    // Index i stands for oneoff::Base(i), so this order must follow the enum's values.
    const int texts[4] = {txt::Proporcional, txt::Equitativa, txt::PermAux1, txt::PermAux2};
    const char* names[4] = {"OptProp", "OptEquit", "OptPermAux1", "OptPermAux2"};
    auto* layout = new QHBoxLayout(this);
    for (int i = 0; i < 4; ++i) {
        options_[i] = new QRadioButton(session.text(texts[i]), this);
        options_[i]->setObjectName(QString::fromLatin1(names[i]));
        layout->addWidget(options_[i]);
        connect(options_[i], &QRadioButton::clicked, this, &BaseOptions::chosen);
    }
    layout->addStretch(1);
    options_[0]->setChecked(true);
}

oneoff::Base BaseOptions::base() const
{
    for (int i = 0; i < 4; ++i)
        if (options_[i]->isChecked())
            return oneoff::Base(i);
    // This is reached only when no option is checked, since the constructor checks the first.
    return oneoff::Base::Proporcional;
}

void BaseOptions::setBase(oneoff::Base base)
{
    options_[int(base)]->setChecked(true);
}

} // namespace lumiro::processing::ui
