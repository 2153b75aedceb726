// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/colordialog/colordialogwindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/colordialog/colorswatch.h"
#include "platform/colordialog/huesaturationfield.h"
#include "platform/colordialog/luminancebar.h"
#include "platform/colordialog/swatchgrid.h"
#include "platform/screenpick/screenpicker.h"

namespace {

// Both grids share this width: 48 basic colours make 6 rows of 8, and the 16 custom slots make 2.
// The counts must stay multiples of it, because the row numbers come from integer division.
constexpr int kColumns = 8;

// The usual basic colours, row by row as the grid shows them. The classic colour dialog's grid
// holds dark purple (0x400040) twice, in the last two rows' seventh column, and so does this one:
// every cell stays where users of that grid look for it, and screen readers name both cells
// "64,0,64" (tests/e2e/accessibility.py). A dialog set to that colour marks the first.
constexpr std::array<QRgb, ColorDialogWindow::kBasicColorCount> kBasicColors = {
    0xFF8080, 0xFFFF80, 0x80FF80, 0x00FF80, 0x80FFFF, 0x0080FF, 0xFF80C0, 0xFF80FF,
    0xFF0000, 0xFFFF00, 0x80FF00, 0x00FF40, 0x00FFFF, 0x0080C0, 0x8080C0, 0xFF00FF,
    0x804040, 0xFF8040, 0x00FF00, 0x008080, 0x004080, 0x8080FF, 0x800040, 0xFF0080,
    0x800000, 0xFF8000, 0x008000, 0x008040, 0x0000FF, 0x0000A0, 0x800080, 0x8000FF,
    0x400000, 0x804000, 0x004000, 0x004040, 0x000080, 0x000040, 0x400040, 0x400080,
    0x000000, 0x808000, 0x808040, 0x808080, 0x408080, 0xC0C0C0, 0x400040, 0xFFFFFF,
};

// A label that names the control and moves the focus to it with Alt and its letter.
QLabel* MakeLabel(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// Sets the range here so that a value read back from a box never leaves 0 to `maximum`; the edit
// handlers pass it on without checking it again. `label` is the plain name for screen readers,
// without the access key that the visible label carries.
QSpinBox* MakeBox(const QString& name, const QString& label, int maximum, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setAccessibleName(label);
    box->setRange(0, maximum);
    box->setAlignment(Qt::AlignRight);
    return box;
}

// Expects channels from 0 to 255, since QColor turns invalid outside that range.
QColor ToQColor(hls::Rgb rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// Converts to the RGB model first, as a QColor may hold HSV or another model. Alpha is dropped, so
// a colour that passes through here and back comes out opaque.
hls::Rgb ToRgb(const QColor& color) {
    const QColor rgb = color.toRgb();
    return {rgb.red(), rgb.green(), rgb.blue()};
}

// Shows a value without setting off the box's own edit handler. Only a spin box can match
// `source`; when the change came from a grid, the field or the bar, all six boxes are written.
void SetQuietly(QSpinBox* box, int value, const QObject* source) {
    if (box == source) {
        return;  // the box being typed into keeps its text as typed
    }
    // Unblocked, the first box written would run its handler while the others still hold old
    // values. Going from 255,0,0 to 0,0,255, writing red first would make 0,0,0 the current colour
    // before blue was reached.
    const QSignalBlocker blocker(box);
    box->setValue(value);
}

}  // namespace

// The order of the steps matters: the two build methods add to the layout made here, and
// ConnectParts and the tab order use the controls those methods create.
ColorDialogWindow::ColorDialogWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ColorDialogWindow"));
    setWindowTitle(QStringLiteral("색"));
    setWindowModality(Qt::ApplicationModal);

    auto* layout = new QHBoxLayout(this);
    // Ties the window to its layout's size hint: the user can't resize it, and it grows by itself
    // when the custom part or the pick message is shown.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    BuildBasicPart();
    BuildCustomPart();
    ConnectParts();

    // Each pair continues the chain where the last one ended, so a new control has to be linked in
    // at its place. Left to creation order, the pick button would come after Cancel instead of
    // before OK.
    setTabOrder(basic_, custom_);
    setTabOrder(custom_, defineButton_);
    setTabOrder(defineButton_, pickButton_);
    setTabOrder(pickButton_, okButton_);
    setTabOrder(okButton_, cancelButton_);
    setTabOrder(cancelButton_, field_);
    setTabOrder(field_, bar_);
    setTabOrder(bar_, hueBox_);
    setTabOrder(hueBox_, saturationBox_);
    setTabOrder(saturationBox_, luminanceBox_);
    setTabOrder(luminanceBox_, redBox_);
    setTabOrder(redBox_, greenBox_);
    setTabOrder(greenBox_, blueBox_);
    setTabOrder(blueBox_, addButton_);

    // Names for screen readers, kept apart from the buttons' texts so that their access keys
    // stay out.
    defineButton_->setAccessibleName(QStringLiteral("사용자 지정 색 만들기"));
    okButton_->setAccessibleName(QStringLiteral("확인"));
    cancelButton_->setAccessibleName(QStringLiteral("취소"));
    addButton_->setAccessibleName(QStringLiteral("사용자 지정 색에 추가"));
    pickButton_->setAccessibleName(QStringLiteral("화면에서 색 고르기"));

    // Fills the controls from the initial members, black with the grey hue 160. No control is the
    // source, so none is skipped.
    ShowColor(nullptr);
    // Comes last because it sets the state and tooltip of the pick button at once.
    SetScreenPicker(screenpick::MakeScreenPicker());
}

ColorDialogWindow::~ColorDialogWindow() {
    // Before the controls go: a pick that runs lets go of the screen.
    if (picker_) {
        // The child controls are deleted by the base class, after this body, so a slot the picker
        // still reaches from here finds them alive.
        picker_->Abandon();
    }
    picker_.reset();
}

void ColorDialogWindow::BuildBasicPart() {
    auto* part = new QVBoxLayout;
    static_cast<QHBoxLayout*>(layout())->addLayout(part);

    basic_ = new SwatchGrid(kColumns, kBasicColorCount / kColumns, this);
    basic_->setObjectName(QStringLiteral("basicColors"));
    basic_->setAccessibleName(QStringLiteral("기본 색"));
    for (int i = 0; i < kBasicColorCount; ++i) {
        basic_->SetColorAt(i, BasicColor(i));
    }
    // The cells get their colours later, from SetCustomColors.
    custom_ = new SwatchGrid(kColumns, TColorDialog::kCustomColorCount / kColumns, this);
    custom_->setObjectName(QStringLiteral("customColors"));
    custom_->setAccessibleName(QStringLiteral("사용자 지정 색"));

    defineButton_ = new QPushButton(QStringLiteral("사용자 지정 색 만들기(&D) >>"), this);
    defineButton_->setObjectName(QStringLiteral("defineCustomColorsButton"));
    okButton_ = new QPushButton(QStringLiteral("확인(&O)"), this);
    okButton_->setObjectName(QStringLiteral("okButton"));
    // Enter presses OK unless another push button has the focus and takes the key itself.
    okButton_->setDefault(true);
    cancelButton_ = new QPushButton(QStringLiteral("취소(&C)"), this);
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    pickButton_ = new QPushButton(QStringLiteral("화면에서 색 고르기(&K)"), this);
    pickButton_->setObjectName(QStringLiteral("pickScreenColorButton"));
    // What went wrong with the last pick; never a message box, which would stop the dialog.
    pickMessage_ = new QLabel(this);
    pickMessage_->setObjectName(QStringLiteral("screenPickMessage"));
    pickMessage_->setWordWrap(true);
    // With word wrap, a long message adds lines below the buttons' column instead of widening the
    // window beyond the grid.
    pickMessage_->setMaximumWidth(basic_->sizeHint().width());
    pickMessage_->hide();

    part->addWidget(MakeLabel(QStringLiteral("기본 색(&B)"), basic_, this));
    part->addWidget(basic_);
    part->addSpacing(6);
    part->addWidget(MakeLabel(QStringLiteral("사용자 지정 색(&U)"), custom_, this));
    part->addWidget(custom_);
    // Takes up the spare height when the custom part is the taller side, which keeps the buttons
    // at the bottom.
    part->addStretch();
    part->addWidget(defineButton_);
    part->addWidget(pickButton_);
    part->addWidget(pickMessage_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    part->addLayout(buttons);
}

void ColorDialogWindow::BuildCustomPart() {
    // One container for all the controls of this part, so that a single show or hide covers them
    // together with their labels.
    customPart_ = new QWidget(this);
    customPart_->setObjectName(QStringLiteral("customColorPart"));
    static_cast<QHBoxLayout*>(layout())->addWidget(customPart_);

    field_ = new HueSaturationField(customPart_);
    field_->setObjectName(QStringLiteral("hueSaturationField"));
    field_->setAccessibleName(QStringLiteral("색조와 채도"));
    bar_ = new LuminanceBar(customPart_);
    bar_->setObjectName(QStringLiteral("luminanceBar"));
    bar_->setAccessibleName(QStringLiteral("광도"));
    swatch_ = new ColorSwatch(customPart_);
    swatch_->setObjectName(QStringLiteral("currentColorSwatch"));
    swatch_->setAccessibleName(QStringLiteral("색"));

    // Hue stops at 239, because 240 would be red again, while saturation and luminance include
    // 240.
    hueBox_ =
        MakeBox(QStringLiteral("hueBox"), QStringLiteral("색조"), hls::kHueCount - 1, customPart_);
    saturationBox_ =
        MakeBox(QStringLiteral("saturationBox"), QStringLiteral("채도"), hls::kScale, customPart_);
    luminanceBox_ =
        MakeBox(QStringLiteral("luminanceBox"), QStringLiteral("광도"), hls::kScale, customPart_);
    redBox_ = MakeBox(QStringLiteral("redBox"), QStringLiteral("빨강"), 255, customPart_);
    greenBox_ = MakeBox(QStringLiteral("greenBox"), QStringLiteral("녹색"), 255, customPart_);
    blueBox_ = MakeBox(QStringLiteral("blueBox"), QStringLiteral("파랑"), 255, customPart_);

    addButton_ = new QPushButton(QStringLiteral("사용자 지정 색에 추가(&A)"), customPart_);
    addButton_->setObjectName(QStringLiteral("addToCustomColorsButton"));

    auto* grid = new QGridLayout(customPart_);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* pickers = new QHBoxLayout;
    pickers->addWidget(field_);
    pickers->addWidget(bar_);
    grid->addLayout(pickers, 0, 0, 1, 5);
    grid->addWidget(swatch_, 1, 0, 3, 1, Qt::AlignTop);
    // Columns 1 and 3 hold the labels, 2 and 4 their boxes; column 0 belongs to the swatch, which
    // spans the same three rows.
    const auto addRow = [&](int row, const QString& left, QSpinBox* leftBox, const QString& right,
                            QSpinBox* rightBox) {
        grid->addWidget(MakeLabel(left, leftBox, customPart_), row, 1, Qt::AlignRight);
        grid->addWidget(leftBox, row, 2);
        grid->addWidget(MakeLabel(right, rightBox, customPart_), row, 3, Qt::AlignRight);
        grid->addWidget(rightBox, row, 4);
    };
    addRow(1, QStringLiteral("색조(&H)"), hueBox_, QStringLiteral("빨강(&R)"), redBox_);
    addRow(2, QStringLiteral("채도(&S)"), saturationBox_, QStringLiteral("녹색(&G)"), greenBox_);
    // Blue answers to E because B already belongs to the basic colours' label; an access key used
    // twice in one window would no longer go straight to its control.
    addRow(3, QStringLiteral("광도(&L)"), luminanceBox_, QStringLiteral("파랑(&E)"), blueBox_);
    grid->addWidget(addButton_, 4, 0, 1, 5);

    // An explicit hide keeps the part closed when the window is shown, and is what
    // IsCustomPartShown looks for.
    customPart_->hide();
}

void ColorDialogWindow::ConnectParts() {
    connect(basic_, &SwatchGrid::CellActivated, this, &ColorDialogWindow::BasicActivated);
    connect(custom_, &SwatchGrid::CellActivated, this, &ColorDialogWindow::CustomActivated);
    // The field changes hue and saturation and keeps the luminance; the bar below does the
    // reverse. The braces follow the member order of Hls: hue, luminance, saturation.
    connect(field_, &HueSaturationField::Picked, this, [this](int hue, int saturation) {
        SetHls({hue, hls_.luminance, saturation}, field_);
    });
    connect(bar_, &LuminanceBar::Picked, this, [this](int luminance) {
        SetHls({hls_.hue, luminance, hls_.saturation}, bar_);
    });
    for (QSpinBox* box : {redBox_, greenBox_, blueBox_}) {
        // Each box passes itself as the source, so that ShowColor leaves its text alone while the
        // user types.
        connect(box, &QSpinBox::valueChanged, this, [this, box] { RgbBoxEdited(box); });
    }
    for (QSpinBox* box : {hueBox_, saturationBox_, luminanceBox_}) {
        connect(box, &QSpinBox::valueChanged, this, [this, box] { HlsBoxEdited(box); });
    }
    connect(defineButton_, &QPushButton::clicked, this, &ColorDialogWindow::ShowCustomPart);
    connect(addButton_, &QPushButton::clicked, this, &ColorDialogWindow::AddCurrentToCustomColors);
    connect(pickButton_, &QPushButton::clicked, this, &ColorDialogWindow::PickFromScreen);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

// An index outside 0 to 47 gives an invalid QColor.
QColor ColorDialogWindow::BasicColor(int index) {
    if (index < 0 || index >= kBasicColorCount) {
        return {};
    }
    // The table's entries have no alpha bits; fromRgb ignores alpha and makes the colour opaque.
    return QColor::fromRgb(kBasicColors[static_cast<std::size_t>(index)]);
}

void ColorDialogWindow::SetCurrentColor(const QColor& color) {
    SetRgb(color, nullptr);
    // Searches for current_, not `color`, so SetRgb must have run first to reduce it to plain RGB.
    const int basic = basic_->IndexOf(current_);
    basic_->SetSelectedIndex(basic);
    // Index -1 clears a grid's mark, so at most one of the two grids is left with one. A match
    // here doesn't move nextCustomSlot_, unlike a click on a custom swatch.
    custom_->SetSelectedIndex(basic < 0 ? custom_->IndexOf(current_) : -1);
}

ColorDialogWindow::CustomColorSlots ColorDialogWindow::CustomColors() const {
    CustomColorSlots colors;
    for (int i = 0; i < TColorDialog::kCustomColorCount; ++i) {
        colors[static_cast<std::size_t>(i)] = custom_->ColorAt(i);
    }
    return colors;
}

// Call this before SetCurrentColor, which can only mark a custom swatch that is already filled.
void ColorDialogWindow::SetCustomColors(const CustomColorSlots& colors) {
    // -1 stands for "no empty slot found yet". With slots 0 to 2 set and 3 empty the result is 3;
    // with all 16 set it falls back to 0, and the next colour added replaces the first.
    nextCustomSlot_ = -1;
    for (int i = 0; i < TColorDialog::kCustomColorCount; ++i) {
        const auto& color = colors[static_cast<std::size_t>(i)];
        custom_->SetColorAt(i, color);
        if (!color && nextCustomSlot_ < 0) {
            nextCustomSlot_ = i;
        }
    }
    if (nextCustomSlot_ < 0) {
        nextCustomSlot_ = 0;
    }
}

void ColorDialogWindow::showEvent(QShowEvent* event) {
    // Spontaneous events come from the window system, for instance on restoring a minimised
    // window; neither those nor a second show may take the focus from where the user left it.
    if (!event->spontaneous() && !shownOnce_) {
        shownOnce_ = true;
        // The keyboard starts on the marked swatch.
        (custom_->SelectedIndex() >= 0 ? custom_ : basic_)->setFocus();
    }
    QDialog::showEvent(event);
}

bool ColorDialogWindow::IsCustomPartShown() const {
    // isVisible would be false as long as the window itself isn't shown, even with the part
    // opened; isHidden looks at the part's own state.
    return !customPart_->isHidden();
}

void ColorDialogWindow::ShowCustomPart() {
    customPart_->show();
    // The focus moves before the button is disabled, since disabling a focused button would pass
    // the focus on to another control. The part stays open from here on.
    field_->setFocus();
    defineButton_->setEnabled(false);
}

void ColorDialogWindow::AddCurrentToCustomColors() {
    const int slot = nextCustomSlot_;
    custom_->SetColorAt(slot, current_);
    basic_->SetSelectedIndex(-1);
    custom_->SetSelectedIndex(slot);
    // Wraps after the last slot: 15 is followed by 0, so repeated adding goes round and overwrites
    // the oldest places in turn.
    nextCustomSlot_ = (slot + 1) % TColorDialog::kCustomColorCount;
}

void ColorDialogWindow::SetScreenPicker(std::unique_ptr<screenpick::ScreenPicker> picker) {
    if (picker_) {
        picker_->Abandon();
    }
    // Destroys the previous picker and with it its connections, so only the new one can reach the
    // slots below.
    picker_ = std::move(picker);
    if (picker_) {
        connect(picker_.get(), &screenpick::ScreenPicker::AvailabilityChanged, this,
                &ColorDialogWindow::ShowPickAvailability);
        connect(picker_.get(), &screenpick::ScreenPicker::Picked, this,
                &ColorDialogWindow::PickedFromScreen);
        connect(picker_.get(), &screenpick::ScreenPicker::NotPicked, this,
                &ColorDialogWindow::NotPickedFromScreen);
    }
    ShowPickAvailability();
}

void ColorDialogWindow::ShowPickAvailability() {
    using State = screenpick::Availability::State;
    const auto availability = picker_ ? picker_->CurrentAvailability() : screenpick::Availability{};
    // The button is off while a pick runs, so this has to be called again whenever a pick starts
    // or ends.
    pickButton_->setEnabled(availability.state == State::Available && !picker_->IsPicking());
    switch (availability.state) {
        case State::Available:
            pickButton_->setToolTip(
                QStringLiteral("화면의 아무 곳이나 클릭하면 그 색이 현재 색이 됩니다. "
                               "화살표 키는 한 픽셀씩 옮기고, Enter는 고르고, Esc는 그만둡니다."));
            break;
        case State::Probing:
            pickButton_->setToolTip(
                QStringLiteral("화면에서 색을 고를 수 있는지 알아보는 중입니다."));
            break;
        case State::Unavailable:
            pickButton_->setToolTip(availability.reason);
            break;
    }
}

void ColorDialogWindow::PickFromScreen() {
    // The method is public, so a disabled button alone doesn't keep a second pick from starting.
    if (!picker_ || picker_->IsPicking() ||
        picker_->CurrentAvailability().state != screenpick::Availability::State::Available) {
        return;
    }
    pickMessage_->hide();
    pickMessage_->clear();
    picker_->Start(this);
    // Start may have changed IsPicking, which the button's state depends on.
    ShowPickAvailability();
}

void ColorDialogWindow::PickedFromScreen(const QColor& color) {
    // Comes first because a button that is still disabled can't take the focus at the end.
    ShowPickAvailability();
    // As though typed into the red, green and blue boxes, which show it.
    if (!IsCustomPartShown()) {
        ShowCustomPart();
    }
    SetCurrentColor(color);
    // Opening the custom part moved the focus to the field; this brings it back, ready for another
    // pick.
    pickButton_->setFocus();
}

void ColorDialogWindow::NotPickedFromScreen(const QString& message) {
    ShowPickAvailability();
    pickMessage_->setText(message);
    pickMessage_->setVisible(!message.isEmpty());
    // The picker may have become unavailable, and then the button can't take the focus.
    if (pickButton_->isEnabled()) {
        pickButton_->setFocus();
    }
}

void ColorDialogWindow::BasicActivated(int index) {
    custom_->SetSelectedIndex(-1);
    basic_->SetSelectedIndex(index);
    if (const auto color = basic_->ColorAt(index)) {
        SetRgb(*color, basic_);
    }
}

void ColorDialogWindow::CustomActivated(int index) {
    basic_->SetSelectedIndex(-1);
    custom_->SetSelectedIndex(index);
    // Holds for an empty slot too: choosing slot 5 leaves the current colour as it is, but the
    // next colour added goes into 5 and the one after it into 6.
    nextCustomSlot_ = index;
    if (const auto color = custom_->ColorAt(index)) {
        SetRgb(*color, custom_);
    }
}

// The path for colours given as RGB: hue, luminance and saturation are worked out anew, so a grey
// such as 128,128,128 sets the hue to 160 whatever it was before.
void ColorDialogWindow::SetRgb(const QColor& color, const QObject* source) {
    current_ = ToQColor(ToRgb(color));
    hls_ = hls::FromRgb(ToRgb(current_));
    ShowColor(source);
}

void ColorDialogWindow::SetHls(const hls::Hls& value, const QObject* source) {
    // Stored as given and not worked back from the colour. Hue 80 at luminance 0 gives black,
    // which would come back as hue 160, and rounding to whole channels could shift other values as
    // well.
    hls_ = value;
    current_ = ToQColor(hls::ToRgb(hls_));
    ShowColor(source);
}

void ColorDialogWindow::RgbBoxEdited(const QObject* source) {
    SetRgb(QColor(redBox_->value(), greenBox_->value(), blueBox_->value()), source);
}

void ColorDialogWindow::HlsBoxEdited(const QObject* source) {
    // Hls takes luminance before saturation, the opposite of the order in which the boxes stand in
    // the window.
    SetHls({hueBox_->value(), luminanceBox_->value(), saturationBox_->value()}, source);
}

// Every change of colour ends here, after current_ and hls_ have both been set; calling it between
// the two would show values that don't belong together.
void ColorDialogWindow::ShowColor(const QObject* source) {
    SetQuietly(redBox_, current_.red(), source);
    SetQuietly(greenBox_, current_.green(), source);
    SetQuietly(blueBox_, current_.blue(), source);
    SetQuietly(hueBox_, hls_.hue, source);
    SetQuietly(saturationBox_, hls_.saturation, source);
    SetQuietly(luminanceBox_, hls_.luminance, source);
    field_->SetHueSaturation(hls_.hue, hls_.saturation);
    bar_->SetValues(hls_.hue, hls_.saturation, hls_.luminance);
    swatch_->SetColor(current_);
    // Sent on every call, even when the colour is the same as before, as when the hue moves at
    // luminance 0.
    emit CurrentColorChanged(current_);
}
