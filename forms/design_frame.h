// A frame with a caption, drawn as the designs expect: an etched rectangle
// whose top line runs through the middle of the caption, so that controls
// placed a caption's height below the frame's top stand inside it. (The
// toolkit's own group box puts its caption above the line, where those
// controls would cut through the line.)
#pragma once

#include <QGroupBox>

namespace platform {

class DesignFrame : public QGroupBox {
public:
    explicit DesignFrame(const QString& caption, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace platform
