/*
 * Render draws OnRender's frame through the canvas and clears presented_ when EndFrame reports a
 * change; Present then hands each changed frame to Presenter once.
 */
#include "platform/canvas/render_device.h"

namespace kw {

TDevice::TDevice() : frame_(Width, Height, 0), canvas_(frame_) {}

void TDevice::Render(uint32_t colour, bool clear) {
  canvas_.ResetClipRect();
  canvas_.BeginFrame();
  if (clear) canvas_.Clear(colour);
  if (OnRender) OnRender();
  if (canvas_.EndFrame()) presented_ = false;
}

void TDevice::Present() {
  if (presented_ || !Presenter) return;
  Presenter(frame_);
  presented_ = true;
}

void TDevice::ForgetFrame() {
  canvas_.ForgetFrame();
  presented_ = false;
}

}  // namespace kw
