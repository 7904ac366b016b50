/*
 * Keeps a row of label, bar and button in step with a BackgroundPass through its signals: the
 * start fills in and shows the row, progress moves the bar, and the end hides it. The Stop button
 * only asks the pass to stop; the row goes when Finished arrives. The pass is held by reference
 * and must outlive the widget.
 */
#include "sheet/PassProgress.h"

#include "common/BackgroundPass.h"

#include <NumberText.h>
#include <QBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <limits>

namespace {

// The bar counts in entries, which fit an int: an index has at most 2^28 records.
int BarValue(int64_t entries)
{
    // A larger count is held at the int maximum instead of wrapping to a negative value.
    return static_cast<int>(std::min<int64_t>(entries, std::numeric_limits<int>::max()));
}

} // namespace

PassProgress::PassProgress(BackgroundPass& pass, QWidget* parent)
    : QWidget(parent)
    , m_pass(pass)
{
    setObjectName(QStringLiteral("PassProgress"));
    PassLabel = new QLabel(this);
    PassLabel->setObjectName(QStringLiteral("PassLabel"));
    PassLabel->setTextFormat(Qt::PlainText);
    PassBar = new QProgressBar(this);
    PassBar->setObjectName(QStringLiteral("PassBar"));
    PassBar->setTextVisible(false);
    PassBar->setMaximumHeight(PassLabel->sizeHint().height());
    PassStopButton = new QPushButton(QStringLiteral("Stop"), this);
    PassStopButton->setObjectName(QStringLiteral("PassStopButton"));
    PassStopButton->setAccessibleName(QStringLiteral("Stop"));
    PassStopButton->setToolTip(
        QStringLiteral("Stops the pass over the entries; what it found stays"));
    // In a dialog, Enter pressed elsewhere must not trigger Stop.
    PassStopButton->setAutoDefault(false);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(PassLabel);
    layout->addWidget(PassBar, 1);
    layout->addWidget(PassStopButton);

    connect(PassStopButton, &QPushButton::clicked, this, [this] { m_pass.Stop(); });
    connect(&m_pass, &BackgroundPass::Started, this, &PassProgress::Show);
    connect(&m_pass, &BackgroundPass::Progressed, this, &PassProgress::Update);
    connect(&m_pass, &BackgroundPass::Finished, this, [this] { hide(); });
    setVisible(m_pass.Running());
}

void PassProgress::Show()
{
    PassLabel->setText(m_pass.Name());
    // The range comes before the value, because QProgressBar ignores a value outside its range. A
    // count of 0 gives the range 0 to 0, which Qt draws as a busy indicator.
    PassBar->setRange(0, BarValue(m_pass.Count()));
    Update();
    show();
}

void PassProgress::Update()
{
    PassBar->setValue(BarValue(m_pass.Done()));
    const QString done = QString::fromStdString(gamedata::GroupDigits(m_pass.Done()));
    const QString count = QString::fromStdString(gamedata::GroupDigits(m_pass.Count()));
    // The three texts are filled in by one arg() call, so a percent sign and digit within the name
    // are not taken for a placeholder.
    PassBar->setAccessibleName(QStringLiteral("%1: %2 of %3").arg(m_pass.Name(), done, count));
}
