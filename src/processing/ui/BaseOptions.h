#pragma once

#include "processing/OneOffDistribution.h"

#include "core/Session.h"

#include <QGroupBox>

class QRadioButton;

namespace lumiro::processing::ui {

// The base a one-off total is spread by, in its frame "Frame1": per-mille
// ("OptProp"), equal shares ("OptEquit") or an auxiliary key ("OptPermAux1",
// "OptPermAux2"). A click on an option says chosen().
class BaseOptions : public QGroupBox {
    Q_OBJECT
public:
    BaseOptions(Session& session, int captionText, QWidget* parent);

    oneoff::Base base() const;
    void setBase(oneoff::Base base);
    QRadioButton* option(oneoff::Base base) const { return options_[int(base)]; }

signals:
    void chosen();

private:
    QRadioButton* options_[4] = {};
};

} // namespace lumiro::processing::ui
