/*
 * Checks the OpenGL window, its second context for loading and the display queries. Most tests
 * create a small hidden window, whose context is current on the calling thread as soon as it
 * exists, and then draw and read pixels back. One test swaps epoxy's flush pointer for a counter,
 * and another hands a texture from a loader thread to the main one.
 */
#include "platform/GLWindow.h"

#include "platform/Display.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <thread>

namespace {

std::unique_ptr<Platform::GLWindow> MakeHiddenWindow(int w = 64, int h = 32) {
    Platform::GLWindowDesc desc;
    desc.width = w;
    desc.height = h;
    desc.hidden = true;
    return Platform::GLWindow::Create(desc);
}

TEST(GLWindow, HiddenWindowHasCurrent21ContextWithDepth) {
    auto window = MakeHiddenWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(Platform::HasCurrentGLContext());
    // epoxy gives the version as ten times the major number plus the minor one, so 21 means 2.1.
    EXPECT_GE(epoxy_gl_version(), 21);
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_GE(depthBits, 16);
    Platform::WindowSize size = window->GetDrawableSize();
    EXPECT_EQ(64, size.width);
    EXPECT_EQ(32, size.height);

    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    // Read before the swap, since the back buffer's content is undefined after it.
    glReadPixels(3, 3, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(255, pixel[0]);
    EXPECT_EQ(0, pixel[1]);
    window->SwapBuffers();
    EXPECT_EQ(GL_NO_ERROR, glGetError());
}

// The headless driver's window is a pixel buffer whose swap does nothing: the
// frame reaches the driver only through a flush of our own.
int flushes = 0;
// Holds epoxy's real entry point while the counter stands in for it, so the flush still reaches
// the driver.
void (*realFlush)() = nullptr;
void CountingFlush() {
    ++flushes;
    realFlush();
}

TEST(GLWindow, SwapSubmitsTheFrameToTheDriver) {
    auto window = MakeHiddenWindow();
    ASSERT_TRUE(window);
    glFlush();  // epoxy resolves the entry point on its first call
    realFlush = epoxy_glFlush;
    epoxy_glFlush = CountingFlush;
    flushes = 0;
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    window->SwapBuffers();
    const int afterOneFrame = flushes;
    window->SwapBuffers();
    // Put back before the checks, so later tests call the driver directly again.
    epoxy_glFlush = realFlush;
    EXPECT_GE(afterOneFrame, 1);
    // If one frame flushed once, two frames must have flushed at least twice; a flush on the first
    // swap alone would fail.
    EXPECT_GE(flushes, 2 * afterOneFrame) << "every frame is submitted";
}

TEST(GLWindow, NoContextCurrentAfterWindowIsGone) {
    MakeHiddenWindow().reset();
    EXPECT_FALSE(Platform::HasCurrentGLContext());
}

// A texture filled on a loader thread is seen by the main context.
TEST(GLWindow, LoaderContextSharesTexturesWithMainContext) {
    auto window = MakeHiddenWindow();
    ASSERT_TRUE(window);
    auto loader = window->CreateLoaderContext();
    ASSERT_TRUE(loader);
    GLuint texture = 0;
    bool loaderOk = false;
    std::thread thread([&] {
        // A context is current for one thread only, so the loader's has to be bound inside the
        // thread that uses it.
        loaderOk = loader->MakeCurrent();
        if (!loaderOk) return;
        const unsigned char green[4] = {0, 255, 0, 255};
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, green);
        // Completes the upload before the main context samples the texture; commands of two
        // contexts have no order of their own.
        glFinish();
        loader->Release();
    });
    // After the join the main thread can read loaderOk and texture without a lock.
    thread.join();
    ASSERT_TRUE(loaderOk);
    ASSERT_NE(0u, texture);

    // The main context stayed current on this thread.
    ASSERT_TRUE(Platform::HasCurrentGLContext());
    EXPECT_TRUE(glIsTexture(texture));
    glViewport(0, 0, 64, 32);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    // Bindings belong to a context, so the loader's bind does not count here.
    glBindTexture(GL_TEXTURE_2D, texture);
    // With the default matrices, -1 to 1 covers the whole viewport; the clear was black, so a
    // green pixel can come only from the texture.
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0); glVertex2f(-1, -1);
    glTexCoord2f(1, 0); glVertex2f(1, -1);
    glTexCoord2f(1, 1); glVertex2f(1, 1);
    glTexCoord2f(0, 1); glVertex2f(-1, 1);
    glEnd();
    unsigned char pixel[4] = {};
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(0, pixel[0]);
    EXPECT_EQ(255, pixel[1]);
    glDeleteTextures(1, &texture);
}

TEST(Display, ReportsTheDesktopModeAndAWorkArea) {
    Platform::DisplayMode desktop;
    ASSERT_TRUE(Platform::GetDesktopDisplayMode(desktop));
    EXPECT_GT(desktop.width, 0);
    EXPECT_GT(desktop.height, 0);
    EXPECT_FALSE(Platform::GetDisplayModes().empty());
    Platform::DisplayBounds area;
    ASSERT_TRUE(Platform::GetUsableBounds(area));
    EXPECT_LE(area.width, desktop.width);
    EXPECT_GT(Platform::GetDpiScale(), 0.0f);
}

}  // namespace
