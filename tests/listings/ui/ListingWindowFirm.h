#pragma once

// The listing windows as their tests open them: each built as the menu
// builds it on the fixed day today() (30-06-2025), shown and active, one at
// a time; and the rows several of their firms share.
#include "core/Money.h"
#include "core/Session.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"
#include "support/WidgetTest.h"

#include <QDate>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <type_traits>

namespace lumiro::test {

// W is the window the suite works with (QWidget: several kinds).
template <typename W = QWidget>
class ListingWindowFirm : public EngineTest {
protected:
    void TearDown() override { window_.reset(); }

    static QDate today() { return {2025, 6, 30}; }

    // Opens a window of kind O on today(), shown and active, in place of the
    // one open.
    template <typename O = W>
    O* open()
    {
        std::unique_ptr<O> w;
        if constexpr (std::is_constructible_v<O, Session&, QWidget*, const QDate&>)
            w = std::make_unique<O>(session(), nullptr, today());
        else
            w = std::make_unique<O>(session());
        O* opened = w.get();
        window_ = std::move(w);
        EXPECT_TRUE(activate(opened));
        return opened;
    }
    // Closes the window and what its closing set off.
    void closeWindow()
    {
        window_.reset();
        settle();
    }

    // A cheque of `payer` (number 778899 on CGD) received today by C001 as
    // receipt `numero`.
    void chequeReceivedToday(std::int64_t payer, int numero, Money valor)
    {
        addReceipt(db(), QStringLiteral("C001"),
                   {.data = today(),
                    .numero = numero,
                    .pagador = payer,
                    .valor = valor,
                    .tipoDoc = QStringLiteral("C"),
                    .nDocumento = QStringLiteral("778899"),
                    .banco = QStringLiteral("CGD")});
    }

    std::unique_ptr<W> window_;
};

} // namespace lumiro::test
