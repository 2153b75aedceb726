// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A road to the screen's colours that the test drives: it is as available as the test says,
// counts the picks started and abandoned where the test can read them after it has gone, and
// ends a pick when the test tells it how.

#include <QPointer>
#include <QWidget>

#include <memory>

#include "platform/screenpick/screenpicker.h"

struct PickRecord {
    int starts = 0;
    int abandons = 0;
    QPointer<QWidget> startedOver;
};

class FakeScreenPicker final : public screenpick::ScreenPicker {
  public:
    explicit FakeScreenPicker(
        screenpick::Availability availability = {screenpick::Availability::State::Available, {}})
        : availability_(std::move(availability)) {}

    screenpick::Availability CurrentAvailability() const override { return availability_; }
    bool IsPicking() const override { return picking_; }
    void Start(QWidget* window) override {
        ++record->starts;
        record->startedOver = window;
        picking_ = true;
    }
    void Abandon() override {
        if (picking_) {
            ++record->abandons;
        }
        picking_ = false;
    }

    void SetAvailability(screenpick::Availability availability) {
        availability_ = std::move(availability);
        emit AvailabilityChanged();
    }
    void Pick(const QColor& color) {
        picking_ = false;
        emit Picked(color);
    }
    void Refuse(const QString& message) {
        picking_ = false;
        emit NotPicked(message);
    }

    std::shared_ptr<PickRecord> record = std::make_shared<PickRecord>();

  private:
    screenpick::Availability availability_;
    bool picking_ = false;
};
