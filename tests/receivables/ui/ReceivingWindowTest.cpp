// The receiving window driven offscreen as the menu opens it: the two modes,
// the choice of condominium, fraction and payer, the payer's payment data
// and the accounts of the bank movement.
#include "ReceivingWindowFixture.h"

#include "support/ComboClicks.h"

using namespace lumiro;
using lumiro::receivables::ModoRecebimento;
using lumiro::receivables::ui::ReceivingWindow;
using lumiro::test::eur;
using lumiro::test::typeAndEnter;
using lumiro::test::receiving::items;
using lumiro::test::receiving::ReceivingWindowTest;

// Per fraction the window offers only active condominiums in cmbOpcao1, keeps cmbOpcao2 disabled
// until one is chosen and shows cmbEntidade without the CMDEntidades button. Running the other
// command while it is open must return the same registered instance, so the other mode is only
// seen after a close.
TEST_P(ReceivingWindowTest, BothModesOpenFromTheMenuAndASecondCommandBringsTheWindowForwardAsItIs)
{
    // ASSERT_TRUE stops the test on a null window, so the dereferences below are never reached
    // with one.
    ReceivingWindow* w = open("RecebimentosFraccao");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->modo(), ModoRecebimento::PorFraccao);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Recebimentos por fracção"));
    // Only active condominiums are offered.
    EXPECT_EQ(items(box(w, "cmbOpcao1")), QStringList{QStringLiteral("A - Jardins")});
    EXPECT_FALSE(box(w, "cmbOpcao2")->isEnabled());
    // isVisibleTo judges visibility relative to w, so the check holds while the window is driven
    // offscreen.
    EXPECT_TRUE(box(w, "cmbEntidade")->isVisibleTo(w));
    // findChild returns null when no such child exists: per fraction the button is never created,
    // not merely hidden.
    EXPECT_FALSE(w->findChild<QPushButton*>(QStringLiteral("CMDEntidades")));

    // The other command while it is open: the same window, its mode kept.
    main_->runCommand(QStringLiteral("RecebimentoCondomino"));
    // The registry still holds the first instance under frmRecebimentos, and its mode is unchanged
    // by the second command.
    EXPECT_EQ(registry_.openInstance(QStringLiteral("frmRecebimentos")), w);
    EXPECT_EQ(w->modo(), ModoRecebimento::PorFraccao);

    w->close();
    // Settling after close lets the closing be processed before the next open asks the registry
    // for the window.
    test::settle();
    ReceivingWindow* porPagador = open("RecebimentoCondomino");
    ASSERT_TRUE(porPagador);
    EXPECT_EQ(porPagador->modo(), ModoRecebimento::PorCondomino);
    EXPECT_EQ(porPagador->windowTitle(), QStringLiteral("Recebimentos por condómino"));
    // Per payer the first box lists payers by name, in the order Hugo, Rita, Rui, where per
    // fraction it listed condominiums.
    EXPECT_EQ(items(box(porPagador, "cmbOpcao1")),
              (QStringList{QStringLiteral("Hugo Sá"), QStringLiteral("Rita Faria-Lopes"), QStringLiteral("Rui Antigo")}));
    EXPECT_TRUE(test::child<QPushButton>(porPagador, "CMDEntidades")->isVisibleTo(porPagador));
}

// Each box of the choice takes an entry clicked on its open list as it
// takes one typed: per fraction the condominium, the fraction (its list
// filled as the box is entered) and the payer; per payer the payer, whose
// notices of every condominium show, then the condominium, which brings the
// payer's credits there.
TEST_P(ReceivingWindowTest, EveryBoxOfTheChoiceTakesAnEntryClickedOnItsList)
{
    // A notice of 12,50 for Rita on fraction 1 of A and a credit of 10,00 for her in A give the
    // grids rows that depend on the chosen payer.
    notice(QStringLiteral("A"), QStringLiteral("   1"), rita, "12,50");
    test::RowBuilder(QStringLiteral("TCredito"))
        .set(QStringLiteral("CodCondominio"), QStringLiteral("A"))
        .set(QStringLiteral("CodPagador"), rita)
        .set(QStringLiteral("Valor"), eur("10,00"))
        .set(QStringLiteral("Credito"), eur("10,00"))
        .insert(db(), QStringLiteral("CodCredito"));
    ReceivingWindow* w = open("RecebimentosFraccao");
    ASSERT_TRUE(w);
    // The grid pointers are taken once and reused, so the window must keep the same grid objects
    // while the choice changes.
    lumiro::ui::DataGrid* avisos = w->grids()->avisos();
    lumiro::ui::DataGrid* creditos = w->grids()->creditos();
    ASSERT_TRUE(test::clickEntry(box(w, "cmbOpcao1"), QStringLiteral("A - Jardins")));
    EXPECT_EQ(box(w, "cmbOpcao1")->currentText(), QStringLiteral("A - Jardins"));
    // The entry reads "code - name" with the code's leading spaces dropped: the fraction is stored
    // as "   1" and listed as "1 - R/C Esq".
    ASSERT_TRUE(test::clickEntry(box(w, "cmbOpcao2"), QStringLiteral("1 - R/C Esq")));
    EXPECT_EQ(box(w, "cmbOpcao2")->currentText(), QStringLiteral("1 - R/C Esq"));
    // Every payer's notice of the fraction, no credit before a payer.
    EXPECT_EQ(avisos->rowCount(), 2);
    EXPECT_EQ(creditos->rowCount(), 0);
    ASSERT_TRUE(test::clickEntry(box(w, "cmbEntidade"), QStringLiteral("Rita Faria-Lopes - Proprietário")));
    ASSERT_TRUE(w->escolha().pagador);
    EXPECT_EQ(w->escolha().pagador->codPagador, rita);
    // Choosing Rita narrows the notices from 2 to her 1 and brings her single credit in A.
    EXPECT_EQ(avisos->rowCount(), 1);
    EXPECT_EQ(creditos->rowCount(), 1);
    w->close();
    test::settle();

    // Per payer, Rita's notice shows as soon as she is chosen, but her credit of 10,00 only once
    // cmbOpcao2 names condominium A.
    ReceivingWindow* p = open("RecebimentoCondomino");
    ASSERT_TRUE(p);
    ASSERT_TRUE(test::clickEntry(box(p, "cmbOpcao1"), QStringLiteral("Rita Faria-Lopes")));
    EXPECT_EQ(box(p, "cmbOpcao1")->currentText(), QStringLiteral("Rita Faria-Lopes"));
    ASSERT_TRUE(p->escolha().pagador);
    EXPECT_EQ(p->grids()->avisos()->rowCount(), 1);
    EXPECT_EQ(p->grids()->creditos()->rowCount(), 0);
    ASSERT_TRUE(test::clickEntry(box(p, "cmbOpcao2"), QStringLiteral("A - Jardins")));
    EXPECT_EQ(box(p, "cmbOpcao2")->currentText(), QStringLiteral("A - Jardins"));
    EXPECT_EQ(p->grids()->avisos()->rowCount(), 1);
    EXPECT_EQ(p->grids()->creditos()->rowCount(), 1);
}

// Inactive codes B and C and the unknown ZZ each bring one message, empty the box and leave the
// fraction box disabled; a valid code typed afterwards still works.
TEST_P(ReceivingWindowTest, ATypedCondominiumThatIsNotActiveOrUnknownIsRefusedAndEmptied)
{
    ReceivingWindow* w = open("RecebimentosFraccao");
    ASSERT_TRUE(w);
    // Each case pairs a typed code with the single message text expected for it.
    struct Case {
        const char* typed;
        const char* message;
    };
    for (const Case& c : {Case{"B", "Este condomínio não está activo!"}, Case{"C", "Este condomínio não está activo!"},
                          Case{"ZZ", "Registo inexistente!"}}) {
        // The texts answering returns are compared with the expected message, so both a missing
        // message and an extra one fail the case.
        const QStringList seen = test::answering(1, [&] { typeAndEnter(box(w, "cmbOpcao1"), QString::fromLatin1(c.typed)); });
        EXPECT_EQ(seen, QStringList{QString::fromUtf8(c.message)}) << c.typed;
        EXPECT_TRUE(box(w, "cmbOpcao1")->currentText().isEmpty()) << c.typed;
        EXPECT_FALSE(box(w, "cmbOpcao2")->isEnabled()) << c.typed;
    }
    // A lowercase "a" still selects "A - Jardins", so the typed code is matched without regard to
    // case, and the fraction box enables.
    typeAndEnter(box(w, "cmbOpcao1"), QStringLiteral("a"));
    EXPECT_EQ(box(w, "cmbOpcao1")->currentText(), QStringLiteral("A - Jardins"));
    EXPECT_TRUE(box(w, "cmbOpcao2")->isEnabled());
}

// Two payers share the name "Ana Lima" on fraction 2, so the payer box must tell them apart by key
// and role rather than by name.
TEST_P(ReceivingWindowTest, AFractionsPayersAreOfferedByKeyAndRole)
{
    // Owner and tenant of one name on a second fraction.
    const std::int64_t ana1 = payer(QStringLiteral("Ana Lima"));
    const std::int64_t ana2 = payer(QStringLiteral("Ana Lima"));
    // Per the checks below, the first payer given becomes the owner and the second the tenant.
    fraction(QStringLiteral("A"), QStringLiteral("   2"), QStringLiteral("1º Dto"), ana1, ana2);
    ReceivingWindow* w = open("RecebimentosFraccao");
    ASSERT_TRUE(w);
    chooseFraction(w, QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_EQ(box(w, "cmbOpcao2")->currentText(), QStringLiteral("1 - R/C Esq"));
    QComboBox* entidade = box(w, "cmbEntidade");
    EXPECT_TRUE(entidade->isEnabled());
    // Entries read "name - role"; fraction 1 lists its owner, its tenant and then its former
    // payer.
    EXPECT_EQ(items(entidade), (QStringList{QStringLiteral("Rita Faria-Lopes - Proprietário"),
                                            QStringLiteral("Hugo Sá - Inquilino"), QStringLiteral("Rui Antigo - Antigo")}));
    // Nothing chosen: every payer's notice of the fraction.
    EXPECT_FALSE(w->escolha().pagador);
    // One notice of fraction 1 shows while no payer is chosen; the picks below show it is Rui's.
    EXPECT_EQ(w->grids()->avisos()->rowCount(), 1);
    const std::int64_t expected[] = {rita, hugo, rui};
    // Index i of the payer box maps to expected[i]: 0 Rita, 1 Hugo, 2 Rui.
    for (int i = 0; i < 3; ++i) {
        pick(entidade, i);
        ASSERT_TRUE(w->escolha().pagador) << i;
        EXPECT_EQ(w->escolha().pagador->codPagador, expected[i]) << i;
    }
    // Rui's notice stays listed for Rui only.
    EXPECT_EQ(w->grids()->avisos()->rowCount(), 1);
    // Back to Rita at index 0: Rui's notice leaves the grid, so the count goes from 1 to 0.
    pick(entidade, 0);
    EXPECT_EQ(w->grids()->avisos()->rowCount(), 0);

    // Typing "2" moves to fraction 2; settling lets the payer list reload before its count is
    // read.
    typeAndEnter(box(w, "cmbOpcao2"), QStringLiteral("2"));
    test::settle();
    // ASSERT_EQ stops on a wrong count, so the picks of indexes 0 and 1 below cannot go out of
    // range.
    ASSERT_EQ(entidade->count(), 2);
    pick(entidade, 0);
    EXPECT_EQ(w->escolha().pagador->codPagador, ana1);
    EXPECT_EQ(w->escolha().pagador->papel, receivables::PapelPagador::Proprietario);
    pick(entidade, 1);
    EXPECT_EQ(w->escolha().pagador->codPagador, ana2);
    EXPECT_EQ(w->escolha().pagador->papel, receivables::PapelPagador::Inquilino);
}

// A fraction with a single payer chooses that payer without a pick, and the payer's stored payment
// data fill the form.
TEST_P(ReceivingWindowTest, AFractionWithOnePayerChoosesIt)
{
    // Eva is given a usual form stored as 4 and the bank CGD, both checked below.
    const std::int64_t eva = payer(QStringLiteral("Eva Reis"), QStringLiteral("4"), QStringLiteral("CGD"), QStringLiteral("77"));
    fraction(QStringLiteral("A"), QStringLiteral("   3"), QStringLiteral("Loja"), eva);
    ReceivingWindow* w = open("RecebimentosFraccao");
    ASSERT_TRUE(w);
    chooseFraction(w, QStringLiteral("A"), QStringLiteral("3"));
    ASSERT_TRUE(w->escolha().pagador);
    EXPECT_EQ(w->escolha().pagador->codPagador, eva);
    // Its usual form, stored as 4, is "Multibanco".
    EXPECT_EQ(box(w, "cmbFormaPag")->currentText(), QStringLiteral("Multibanco"));
    EXPECT_EQ(line(w, "txtBanco")->text(), QStringLiteral("CGD"));
}

TEST_P(ReceivingWindowTest, APayersUsualPaymentDataFillTheFormByMode)
{
    ReceivingWindow* w = open("RecebimentosFraccao");
    ASSERT_TRUE(w);
    chooseFraction(w, QStringLiteral("A"), QStringLiteral("1"));
    QComboBox* entidade = box(w, "cmbEntidade");
    QComboBox* forma = box(w, "cmbFormaPag");
    // Rita pays by transfer from BPI 123.
    pick(entidade, 0);
    // Rita's stored form, bank and account fill all three fields.
    EXPECT_EQ(forma->currentText(), QStringLiteral("Transferência"));
    EXPECT_EQ(line(w, "txtBanco")->text(), QStringLiteral("BPI"));
    EXPECT_EQ(line(w, "txtNConta")->text(), QStringLiteral("123"));
    // Hugo pays in cash: per fraction the form is left unchosen.
    pick(entidade, 1);
    // Per fraction, Hugo's cash leaves the form unchosen at index -1 while Rita's bank stays, so
    // this mode does not clear the bank field.
    EXPECT_EQ(forma->currentIndex(), -1);
    EXPECT_EQ(line(w, "txtBanco")->text(), QStringLiteral("BPI"));

    // Once the cheque reader filled the boxes a payer changes nothing.
    forma->setCurrentIndex(banking::forma::Cheque);
    line(w, "txtBanco")->setText(QStringLiteral("Montepio"));
    w->setLeitorCheques(true);
    pick(entidade, 0);
    EXPECT_EQ(forma->currentIndex(), banking::forma::Cheque);
    EXPECT_EQ(line(w, "txtBanco")->text(), QStringLiteral("Montepio"));
    // "Limpar" clears the flag.
    w->limpar();
    EXPECT_FALSE(w->leitorCheques());

    // Per payer, a payer in cash keeps the form and empties bank and account.
    w->close();
    test::settle();
    ReceivingWindow* p = open("RecebimentoCondomino");
    ASSERT_TRUE(p);
    // Bank and account are filled first so that their clearing by the per-payer choice of Hugo is
    // seen.
    line(p, "txtBanco")->setText(QStringLiteral("Montepio"));
    line(p, "txtNConta")->setText(QStringLiteral("555"));
    enterText(box(p, "cmbOpcao1"), QStringLiteral("Hugo Sá"));
    test::settle();
    ASSERT_TRUE(p->escolha().pagador);
    EXPECT_EQ(p->escolha().pagador->codPagador, hugo);
    // The form stays Cheque, the form the window opens with, while bank and account are emptied.
    EXPECT_EQ(box(p, "cmbFormaPag")->currentIndex(), banking::forma::Cheque);
    EXPECT_TRUE(line(p, "txtBanco")->text().isEmpty());
    EXPECT_TRUE(line(p, "txtNConta")->text().isEmpty());
}

// cmbBanco offers the condominium's linked accounts plus the general-use one, and the balance
// field shows the chosen account's movements with a colour by sign.
TEST_P(ReceivingWindowTest, TheMovementsAccountsFollowTheChoiceAndShowTheBalance)
{
    const std::int64_t principal = account(QStringLiteral("Millennium"), QStringLiteral("111"));
    const std::int64_t geral = account(QStringLiteral("Caixa"), QStringLiteral("900"), banking::kTipoContaUsoGeral);
    account(QStringLiteral("Abanca"), QStringLiteral("333")); // linked to nobody
    // A is linked to Millennium with true, which the checks below show makes it preselected for A;
    // D has no link and gets no preselection.
    link(QStringLiteral("A"), principal, true);
    // A single movement of -12,40 on Millennium is the balance expected once A is chosen.
    db().exec(QStringLiteral("INSERT INTO contas.TMovimentos (nidConta, Valor, Aplicacao) VALUES (?, ?, 'MR')"),
              {principal, eur("-12,40")});
    test::addCondominium(db(), QStringLiteral("D"), QStringLiteral("Sem principal"));

    ReceivingWindow* w = open("RecebimentosFraccao");
    ASSERT_TRUE(w);
    QGroupBox* frame = test::child<QGroupBox>(w, "FramePagamento");
    QComboBox* contas = box(w, "cmbBanco");
    QLineEdit* saldo = line(w, "TxSaldoContaBancaria");
    // Opened with a cheque, which does not post: no movement.
    EXPECT_EQ(box(w, "cmbFormaPag")->currentText(), QStringLiteral("Cheque"));
    EXPECT_FALSE(frame->isVisibleTo(w));
    // Before a condominium is chosen, all three accounts are listed, including the unlinked
    // Abanca.
    EXPECT_EQ(contas->count(), 3);

    typeAndEnter(box(w, "cmbOpcao1"), QStringLiteral("A"));
    // After A only its linked account and the general one remain, so Abanca is dropped.
    EXPECT_EQ(items(contas), (QStringList{QStringLiteral("Millennium - 111"), QStringLiteral("Caixa - 900")}));
    EXPECT_EQ(contas->currentText(), QStringLiteral("Millennium - 111"));
    EXPECT_EQ(saldo->text(), QStringLiteral("-12,40"));
    // A negative balance paints the field's base (255,192,192); the zero balance below paints it
    // (255,255,192).
    EXPECT_EQ(saldo->palette().color(QPalette::Base), QColor(255, 192, 192));

    typeAndEnter(box(w, "cmbOpcao1"), QStringLiteral("D"));
    EXPECT_EQ(items(contas), QStringList{QStringLiteral("Caixa - 900")});
    // D has no preselected account, so no entry is chosen and the balance reads 0,00.
    EXPECT_EQ(contas->currentIndex(), -1);
    EXPECT_EQ(saldo->text(), QStringLiteral("0,00"));
    EXPECT_EQ(saldo->palette().color(QPalette::Base), QColor(255, 255, 192));
    // The general account has no movements, so choosing it keeps the balance at 0,00.
    pick(contas, 0);
    EXPECT_EQ(banking::ui::accountOf(contas), geral);
    EXPECT_EQ(saldo->text(), QStringLiteral("0,00"));

    // A transfer posts by itself: the frame shows, the accounts reloaded.
    pick(box(w, "cmbFormaPag"), banking::forma::Transferencia);
    EXPECT_TRUE(frame->isVisibleTo(w));
    // The accounts are reloaded with nothing chosen, so the earlier pick of the general account is
    // dropped.
    EXPECT_EQ(contas->currentIndex(), -1);

    // "Limpar": the lists stay, a cheque and today's date.
    line(w, "txtBanco")->setText(QStringLiteral("BPI"));
    test::cmd(w, "Limpar")->trigger();
    EXPECT_EQ(box(w, "cmbFormaPag")->currentText(), QStringLiteral("Cheque"));
    EXPECT_FALSE(frame->isVisibleTo(w));
    EXPECT_EQ(test::child<lumiro::ui::MaskedBox>(w, "mkbData")->maskedText(), dates::format(QDate::currentDate()));
    EXPECT_EQ(test::child<lumiro::ui::MaskedBox>(w, "mkbDtMov")->maskedText(), dates::format(QDate::currentDate()));
    EXPECT_TRUE(line(w, "txtBanco")->text().isEmpty());
    EXPECT_TRUE(box(w, "cmbOpcao1")->currentText().isEmpty());
    // D, added by this test, is active and listed next to A, giving two entries once the box is
    // emptied.
    EXPECT_EQ(box(w, "cmbOpcao1")->count(), 2);
    EXPECT_EQ(contas->count(), 1);
    EXPECT_FALSE(box(w, "cmbOpcao2")->isEnabled());
    EXPECT_TRUE(test::child<QCheckBox>(w, "chkImprimir")->isChecked());
}

// Eva appears in A twice, as owner of 5 and tenant of 6, and in E; her condominium list must show
// A once and leave E out.
TEST_P(ReceivingWindowTest, PerPayerTheActiveCondominiumsWhereThePayerOwnsOrRentsOnce)
{
    // E is given the extra argument "3", and the expectation below shows it is not offered.
    test::addCondominium(db(), QStringLiteral("E"), QStringLiteral("Encerrado"), QStringLiteral("3"));
    const std::int64_t eva = payer(QStringLiteral("Eva Reis"));
    fraction(QStringLiteral("A"), QStringLiteral("   5"), QStringLiteral("Loja"), eva);
    fraction(QStringLiteral("A"), QStringLiteral("   6"), QStringLiteral("Cave"), rita, eva);
    fraction(QStringLiteral("E"), QStringLiteral("   1"), QStringLiteral("Sótão"), eva);
    ReceivingWindow* w = open("RecebimentoCondomino");
    ASSERT_TRUE(w);
    // The lowercase name "eva reis" is matched to Eva Reis.
    typeAndEnter(box(w, "cmbOpcao1"), QStringLiteral("eva reis"));
    test::settle();
    ASSERT_TRUE(w->escolha().pagador);
    EXPECT_EQ(w->escolha().pagador->codPagador, eva);
    EXPECT_EQ(items(box(w, "cmbOpcao2")), QStringList{QStringLiteral("A - Jardins")});
    EXPECT_TRUE(box(w, "cmbOpcao2")->isEnabled());
}

// A name shared by two payers opens PayerListWindow as a modal; the handler reads column 1 of each
// row, then activates the second Ana's row by key.
TEST_P(ReceivingWindowTest, ATypedNameThatPayersShareIsChosenInThePayerList)
{
    const std::int64_t ana1 = payer(QStringLiteral("Ana Lima"));
    const std::int64_t ana2 = payer(QStringLiteral("Ana Lima"));
    fraction(QStringLiteral("A"), QStringLiteral("   2"), QStringLiteral("1º Dto"), ana1, ana2);
    notice(QStringLiteral("A"), QStringLiteral("   2"), ana2, "30,00");
    ReceivingWindow* w = open("RecebimentoCondomino");
    ASSERT_TRUE(w);
    QStringList listed;
    test::whenModal<entities::ui::PayerListWindow>([&](entities::ui::PayerListWindow* list) {
        for (int r = 0; r < list->grid()->rowCount(); ++r)
            listed << list->grid()->text(r, 1);
        // rowOfKey finds the row by the payer code as text, and emitting rowActivated is what
        // chooses it and closes the choice.
        emit list->grid()->rowActivated(list->grid()->rowOfKey(QString::number(ana2)));
    });
    typeAndEnter(box(w, "cmbOpcao1"), QStringLiteral("Ana Lima"));
    test::settle();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Ana Lima"), QStringLiteral("Ana Lima")}));
    ASSERT_TRUE(w->escolha().pagador);
    EXPECT_EQ(w->escolha().pagador->codPagador, ana2);
    // The chosen second Ana brings her notice of 30,00.
    EXPECT_EQ(w->grids()->avisos()->rowCount(), 1);
}

TEST_P(ReceivingWindowTest, TheSmallFieldsKeysAndDates)
{
    ReceivingWindow* w = open("RecebimentosFraccao");
    ASSERT_TRUE(w);
    auto* data = test::child<lumiro::ui::MaskedBox>(w, "mkbData");
    // The movement's date follows the receipt's.
    typeAndEnter(data, QStringLiteral("03052024"));
    EXPECT_EQ(test::child<lumiro::ui::MaskedBox>(w, "mkbDtMov")->maskedText(), QStringLiteral("03-05-2024"));
    EXPECT_EQ(w->data(), QDate(2024, 5, 3));
    // After a valid date, Enter moves the focus to mkbValorPagar.
    EXPECT_EQ(QApplication::focusWidget(), line(w, "mkbValorPagar"));
    // 31 February 2024 is refused with one message, and data() becomes invalid instead of keeping
    // 3 May.
    EXPECT_EQ(test::answering(1, [&] { typeAndEnter(data, QStringLiteral("31022024")); }),
              QStringList{QStringLiteral("Por favor insira uma data válida.")});
    EXPECT_FALSE(w->data().isValid());

    // The description takes an apostrophe as "´"; the message refuses it.
    typeAndEnter(line(w, "txtNCheque"), QStringLiteral("D'Ouro"));
    EXPECT_EQ(line(w, "txtNCheque")->text(), QStringLiteral("D´Ouro"));
    // typeKeys returns the messages raised while typing: the apostrophe brings "Carácter inválido"
    // and is dropped, leaving "ab".
    EXPECT_EQ(test::typeKeys(line(w, "txtMensagem"), QStringLiteral("a'b")), QStringList{QStringLiteral("Carácter inválido")});
    EXPECT_EQ(line(w, "txtMensagem")->text(), QStringLiteral("ab"));
    // The message only while the receipt is printed.
    test::child<QCheckBox>(w, "chkImprimir")->setChecked(false);
    EXPECT_FALSE(line(w, "txtMensagem")->isVisibleTo(w));
}

// TEST_P cases run only once the suite is instantiated with parameters; this macro is where
// ReceivingWindowTest gets them.
LUMIRO_BOTH_ENGINES(ReceivingWindowTest);
