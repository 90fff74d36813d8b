// The page never leaves itself: a link in the text is not followed, and a
// file or text dropped where no view takes it is not opened by the web view.
export function guardNavigation(target: Window = window): void {
  target.addEventListener('dragover', (event) => {
    if (event.defaultPrevented) return;
    event.preventDefault();
    if (event.dataTransfer) event.dataTransfer.dropEffect = 'none';
  });
  target.addEventListener('drop', (event) => event.preventDefault());
  const stopLinks = (event: MouseEvent) => {
    if ((event.target as Element | null)?.closest?.('a[href]')) event.preventDefault();
  };
  target.addEventListener('click', stopLinks);
  target.addEventListener('auxclick', stopLinks);
}
