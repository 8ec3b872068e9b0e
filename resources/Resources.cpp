// The compiled resources have no code of their own; this unit gives their library something to hold.
namespace quill_resources {
int linked = 0;
}
