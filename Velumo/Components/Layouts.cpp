/*
 * Registers four layout functions by name; three are the views' own static functions, while the
 * page cell needs only a bare instance, since its content arrives when it is configured.
 */
#include <Velumo/Components/Layouts.h>

#include <Velumo/Components/ChallengeView.h>
#include <Velumo/Components/PageCollectionView.h>
#include <Velumo/Components/SnackBarView.h>

namespace velumo {

void installComponentLayouts(Bundle& bundle) {
    bundle.addLayout("SnackBarView", &SnackBarView::layout);
    bundle.addLayout("ChallengeView", &ChallengeView::layout);
    bundle.addLayout("LoadingCollectionReusableView", &LoadingCollectionReusableView::layout);
    bundle.addLayout("PageControllerItemCell",
                     [](QObject*) -> std::vector<QObject*> { return {new PageControllerItemCell}; });
}

}  // namespace velumo
