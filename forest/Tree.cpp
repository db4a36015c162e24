#include "forest/Tree.h"

#include "core/ModelContext.h"

namespace qb {

Tree::Tree() : m_TreeId(Ids().NextTreeId++) {}

}  // namespace qb
