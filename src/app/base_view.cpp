#include "app/base_view.h"

namespace host {

void BaseView::Start() {
  mIsStart = true;
  OnValidate();
}

void BaseView::SetData(std::any data) {
  mData = std::move(data);
  Invalidate();
}

void BaseView::Invalidate() {
  mInvalidate = true;
  if (mIsStart) OnValidate();
}

void BaseView::OnValidate() {
  if (!mInvalidate) return;
  CommitData();
  mInvalidate = false;
}

}  // namespace host
