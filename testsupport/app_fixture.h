#pragma once
// The desktop program on a headless host, for tests: start-up as window creation, paints through
// a recording surface, and the messages a user's actions send. AppFixture leaves creation and
// painting to the test; Session creates the window at once and repaints after every action as
// the window system would, keeping the last paint.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/app_settings.h"
#include "app/commands.h"
#include "app/window_proc.h"
#include "platform/headless_host.h"
#include "render/recording_surface.h"

namespace testsupport {

// Plain 144 x 32 button bitmaps of `fill`; names in `failing` cannot be loaded.
inline platform::HeadlessHost::BitmapLoader fakeBitmaps(std::set<std::string> failing = {},
                                                        uint32_t fill = 0xC0C0C0u) {
    return [failing, fill](std::string_view name) -> std::optional<platform::Bitmap> {
        if (failing.count(std::string(name)))
            return std::nullopt;
        return platform::Bitmap(144, 32, fill);
    };
}

struct AppFixture {
    explicit AppFixture(int32_t width = 1280, int32_t height = 960,
                        std::set<std::string> failingBitmaps = {})
        : AppFixture(width, height, fakeBitmaps(std::move(failingBitmaps))) {}
    AppFixture(int32_t width, int32_t height, platform::HeadlessHost::BitmapLoader bitmaps)
        : host(width, height, false, std::move(bitmaps)) {
        app::computeDerivedInitialValues(app);
    }

    // Window creation; true when it was not refused.
    bool create() {
        app::WindowMessage m;
        m.id = app::WindowMessageId::Create;
        m.window = &host;
        return app::mainWindowProc(app, m) == 0;
    }

    // Paints the whole client area on a recording surface (char width 6, line height 12).
    render::RecordingSurface paint() {
        render::RecordingSurface surface(6, 13, 0);
        paintOn(surface);
        return surface;
    }
    // Paints what was invalidated (everything when nothing was) on `surface`.
    void paintOn(render::RecordingSurface& surface) {
        host.beginPaint();
        app::WindowMessage m;
        m.id = app::WindowMessageId::Paint;
        m.surface = &surface;
        app::mainWindowProc(app, m);
    }

    void send(app::WindowMessageId id, uint32_t wParam = 0, uint32_t lParam = 0) {
        app::WindowMessage m;
        m.id = id;
        m.wParam = wParam;
        m.lParam = lParam;
        app::mainWindowProc(app, m);
    }
    void sendAt(app::WindowMessageId id, int32_t x, int32_t y) {
        send(id, 0, app::pointParam(x, y));
    }
    void command(int id) { send(app::WindowMessageId::Command, static_cast<uint32_t>(id)); }
    void click(int32_t x, int32_t y) {
        send(app::WindowMessageId::LeftButtonDown, 1, app::pointParam(x, y));
        send(app::WindowMessageId::LeftButtonUp, 0, app::pointParam(x, y));
    }
    void clickCentre(const platform::Rect& r) {
        click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    // The log lines written since `mark` (an earlier log size).
    std::vector<std::string> logSince(size_t mark) const {
        const auto& log = host.log();
        return {log.begin() + static_cast<std::ptrdiff_t>(std::min(mark, log.size())), log.end()};
    }
    std::vector<platform::Message> messages() const { return host.messages(); }

    platform::HeadlessHost host;
    app::AppSettings app;
};

// The window created and painted on construction (white button bitmaps), repainted after every
// click, move and command that asked for it, and destroyed at the end.
struct Session : AppFixture {
    app::AppSettings& a = app;
    render::RecordingSurface surface;  // the last paint

    explicit Session(int32_t width = 1280, int32_t height = 960)
        : AppFixture(width, height, fakeBitmaps({}, 0xFFFFFFu)) {
        EXPECT_TRUE(create());
        paint();
    }
    ~Session() { send(app::WindowMessageId::Destroy); }

    void paint() {
        surface.clear();
        paintOn(surface);
    }
    void down(int32_t x, int32_t y) { sendAt(app::WindowMessageId::LeftButtonDown, x, y); }
    void up(int32_t x, int32_t y) { sendAt(app::WindowMessageId::LeftButtonUp, x, y); }
    void move(int32_t x, int32_t y) {
        sendAt(app::WindowMessageId::MouseMove, x, y);
        paintIfAsked();
    }
    // A click, then the paint it asked for.
    void click(int32_t x, int32_t y) {
        down(x, y);
        up(x, y);
        paintIfAsked();
    }
    void click(const platform::Rect& r) { click((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
    void command(int id) {
        AppFixture::command(id);
        paintIfAsked();
    }

  private:
    void paintIfAsked() {
        if (host.needsPaint())
            paint();
    }
};

}  // namespace testsupport
