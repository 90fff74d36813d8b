// The pictures of an item under its notes. A resize drag is shown locally
// and sent once, on release, so late answers never make the picture jump.
import { useEffect, useLayoutEffect, useRef, useState, type PointerEvent as ReactPointerEvent } from 'react';
import { imageAttachmentApi } from '../api/api';
import { translate } from '../i18n/i18n';
import { readText, writeFlag } from '../shell/localState';
import { ContextMenu, ContextMenuItem, ContextMenuSeparator } from '../ui/ContextMenu';
import { closeOnEscape } from '../ui/Dialog';
import { UiIcon } from '../ui/UiIcon';
import { attachmentDisplaySize, pictureType, resizedTo, type Size } from './attachmentModel';

interface ImageAttachment {
  id: string;
  document_id: string;
  filename: string;
  mime_type: string;
  display_width: number;
  display_height: number;
  data_url: string;
}

const FIT_KEY = 'wm.images.fit';
const ACCEPT = 'image/png,image/jpeg,image/gif,image/webp,image/bmp,image/svg+xml';

function readAsDataUrl(file: File, type: string): Promise<string> {
  const blob = file.type === type ? file : new Blob([file], { type });
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.onerror = () => reject(reader.error?.message ?? 'read failed');
    reader.readAsDataURL(blob);
  });
}

/** The picture as PNG, the one type the clipboard takes everywhere. */
async function pngBlob(dataUrl: string): Promise<Blob> {
  const image = new Image();
  image.src = dataUrl;
  await image.decode();
  const canvas = document.createElement('canvas');
  canvas.width = image.naturalWidth || 1;
  canvas.height = image.naturalHeight || 1;
  canvas.getContext('2d')!.drawImage(image, 0, 0);
  return new Promise((resolve, reject) => canvas.toBlob((blob) => (blob ? resolve(blob) : reject('no picture')), 'image/png'));
}

export function ImagesTab({ documentId, onError, expanded }: { documentId: string; onError(text: string): void; expanded: boolean }) {
  const [attachments, setAttachments] = useState<ImageAttachment[]>([]);
  const [busy, setBusy] = useState(false);
  const [fit, setFit] = useState(() => readText(FIT_KEY) !== '0');
  const [naturals, setNaturals] = useState<Record<string, Size>>({});
  const [area, setArea] = useState<Size | null>(null);
  const [dragOver, setDragOver] = useState(false);
  const [menu, setMenu] = useState<{ x: number; y: number; item: ImageAttachment } | null>(null);
  const [full, setFull] = useState<ImageAttachment | null>(null);
  const [resizing, setResizing] = useState<{ id: string; size: Size } | null>(null);
  const list = useRef<HTMLDivElement>(null);
  const chooser = useRef<HTMLInputElement>(null);

  useEffect(() => {
    let live = true;
    imageAttachmentApi.listImageAttachments(documentId).then(
      (reply) => live && setAttachments(reply as unknown as ImageAttachment[]),
      (reason) => live && onError(String(reason)),
    );
    return () => {
      live = false;
    };
  }, [documentId]);

  useLayoutEffect(() => {
    const el = list.current;
    if (!el) return;
    const body = el.closest('.inspector-body') as HTMLElement | null;
    const measure = () => {
      let height = Number.POSITIVE_INFINITY;
      if (body) {
        const style = getComputedStyle(body);
        height = Math.max(80, body.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom) - 64);
      }
      setArea({ width: el.clientWidth, height });
    };
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(el);
    if (body) observer.observe(body);
    return () => observer.disconnect();
  }, []);

  // Files dropped beside the tab must not make the window open them.
  useEffect(() => {
    const stop = (event: DragEvent) => {
      if (event.dataTransfer?.types.includes('Files')) event.preventDefault();
    };
    window.addEventListener('dragover', stop);
    window.addEventListener('drop', stop);
    return () => {
      window.removeEventListener('dragover', stop);
      window.removeEventListener('drop', stop);
    };
  }, []);

  const addFiles = async (files: File[]) => {
    setBusy(true);
    for (const file of files) {
      const type = pictureType(file);
      if (!type) {
        onError(translate('“{name}” is not an image (got {type}).', { name: file.name, type: file.type || translate('unknown type') }));
        continue;
      }
      try {
        const dataUrl = await readAsDataUrl(file, type);
        const added = (await imageAttachmentApi.addImageAttachment(documentId, dataUrl, file.name)) as unknown as ImageAttachment;
        setAttachments((before) => [...before, added]);
      } catch (reason) {
        onError(String(reason));
      }
    }
    setBusy(false);
  };

  const replace = (updated: ImageAttachment) => setAttachments((before) => before.map((a) => (a.id === updated.id ? updated : a)));
  const sendSize = (item: ImageAttachment, size: Size) => {
    replace({ ...item, display_width: size.width, display_height: size.height });
    imageAttachmentApi.resizeImageAttachment(documentId, item.id, size.width, size.height).then(
      (reply) => replace(reply as unknown as ImageAttachment),
      (reason) => onError(String(reason)),
    );
  };
  const shownSize = (item: ImageAttachment): Size =>
    resizing?.id === item.id ? resizing.size : attachmentDisplaySize({ width: item.display_width, height: item.display_height }, naturals[item.id], area, fit);

  const startResize = (event: ReactPointerEvent<HTMLElement>, item: ImageAttachment) => {
    const natural = naturals[item.id];
    if (fit || !natural || event.button !== 0) return;
    event.preventDefault();
    event.stopPropagation();
    const grip = event.currentTarget;
    grip.setPointerCapture(event.pointerId);
    const startX = event.clientX;
    const startWidth = shownSize(item).width;
    const ratio = natural.width / natural.height;
    let latest: Size | null = null;
    const move = (e: PointerEvent) => {
      latest = resizedTo(startWidth + e.clientX - startX, ratio);
      setResizing({ id: item.id, size: latest });
    };
    const end = () => {
      grip.removeEventListener('pointermove', move);
      grip.removeEventListener('pointerup', end);
      grip.removeEventListener('pointercancel', end);
      setResizing(null);
      if (latest) sendSize(item, latest);
    };
    grip.addEventListener('pointermove', move);
    grip.addEventListener('pointerup', end);
    grip.addEventListener('pointercancel', end);
  };

  const remove = (item: ImageAttachment) =>
    imageAttachmentApi.removeImageAttachment(documentId, item.id).then(
      () => setAttachments((before) => before.filter((a) => a.id !== item.id)),
      (reason) => onError(String(reason)),
    );
  const download = (item: ImageAttachment) =>
    imageAttachmentApi.exportImageAttachment(item.id).then(
      (path) => path && onError(translate('Image saved to {path}', { path })),
      (reason) => onError(String(reason)),
    );
  const copy = async (item: ImageAttachment) => {
    try {
      const blob = await pngBlob(item.data_url);
      await navigator.clipboard.write([new ClipboardItem({ 'image/png': blob })]);
      onError(translate('Image copied to clipboard.'));
    } catch {
      onError(translate('Copy failed — clipboard access was denied.'));
    }
  };
  const fitToWidth = (item: ImageAttachment) => {
    const current = naturals[item.id] ?? { width: item.display_width, height: item.display_height };
    if (!area || !current.width) return;
    const width = Math.min(800, Math.max(40, Math.floor(area.width)));
    sendSize(item, { width, height: Math.round((width * current.height) / current.width) });
  };

  return (
    <div
      className={'img-att-root' + (expanded ? ' expanded' : '')}
      onDragOver={(event) => {
        if (!event.dataTransfer.types.includes('Files')) return;
        event.preventDefault();
        event.dataTransfer.dropEffect = 'copy';
        setDragOver(true);
      }}
      onDragLeave={(event) => {
        if (!event.currentTarget.contains(event.relatedTarget as Node | null)) setDragOver(false);
      }}
      onDrop={(event) => {
        event.preventDefault();
        setDragOver(false);
        void addFiles([...event.dataTransfer.files]);
      }}
    >
      <div className="img-att-header">
        <span>{translate('Images')}</span>
        <button
          type="button"
          aria-pressed={fit}
          className={'img-att-fit' + (fit ? ' active' : '')}
          title={fit ? translate('Images fit the panel. Click to give each image its own size.') : translate('Fit images to the panel')}
          onClick={() => {
            writeFlag(FIT_KEY, !fit);
            setFit(!fit);
          }}
        >
          {translate('Fit')}
        </button>
        <button type="button" title={translate('Add image from file')} aria-label={translate('Add image from file')} disabled={busy} onClick={() => chooser.current?.click()}>
          <UiIcon name="picture" size={14} />
        </button>
        <input
          ref={chooser}
          type="file"
          multiple
          accept={ACCEPT}
          hidden
          onChange={(event) => {
            const files = [...(event.target.files ?? [])];
            event.target.value = '';
            void addFiles(files);
          }}
        />
      </div>
      <div ref={list} className="img-att-list">
        {dragOver && <div className="img-att-drop">{translate('Drop images here')}</div>}
        {!dragOver && attachments.length === 0 && <p className="inspector-hint">{translate('No images. Click the icon above or drag an image file here.')}</p>}
        {attachments.map((item) => {
          const size = shownSize(item);
          const natural = naturals[item.id];
          return (
            <div
              key={item.id}
              className="img-att-item"
              data-attachment-id={item.id}
              onContextMenu={(event) => {
                event.preventDefault();
                setMenu({ x: Math.min(event.clientX, window.innerWidth - 220), y: Math.min(event.clientY, window.innerHeight - 180), item });
              }}
            >
              <div className="img-att-item-head">
                <span className="img-att-name" title={item.filename}>
                  {item.filename}
                </span>
                <button type="button" className="img-att-delete" title={translate('Delete image')} aria-label={translate('Delete image')} onClick={() => void remove(item)}>
                  <UiIcon name="cross" size={12} />
                </button>
              </div>
              <div className="img-att-picture" style={{ width: size.width, height: size.height }}>
                <img
                  src={item.data_url}
                  alt={item.filename}
                  draggable={false}
                  width={size.width}
                  height={size.height}
                  onDoubleClick={() => setFull(item)}
                  onLoad={(event) => {
                    const { naturalWidth: width, naturalHeight: height } = event.currentTarget;
                    if (width && height) setNaturals((before) => (before[item.id] ? before : { ...before, [item.id]: { width, height } }));
                  }}
                />
                {!fit && <span className="img-att-grip" title={translate('Drag to resize')} onPointerDown={(event) => startResize(event, item)} />}
              </div>
              <div className="img-att-size">
                {`${size.width}×${size.height}`}
                {natural && <span className="muted">{' · ' + translate('{w}×{h} original', { w: natural.width, h: natural.height })}</span>}
              </div>
            </div>
          );
        })}
        {busy && <p className="inspector-hint">{translate('Processing…')}</p>}
      </div>
      {menu && (
        <ContextMenu x={menu.x} y={menu.y} rows={6} onClose={() => setMenu(null)} label={menu.item.filename}>
          <ContextMenuItem label={translate('Full view')} onClick={() => setFull(menu.item)} />
          <ContextMenuItem label={translate('Fit to panel width')} onClick={() => fitToWidth(menu.item)} />
          <ContextMenuItem label={translate('Download…')} onClick={() => void download(menu.item)} />
          <ContextMenuItem label={translate('Copy')} onClick={() => void copy(menu.item)} />
          <ContextMenuSeparator />
          <ContextMenuItem label={translate('Delete')} onClick={() => void remove(menu.item)} />
        </ContextMenu>
      )}
      {full && <FullView item={full} onClose={() => setFull(null)} onDownload={() => void download(full)} />}
    </div>
  );
}

function FullView({ item, onClose, onDownload }: { item: ImageAttachment; onClose(): void; onDownload(): void }) {
  closeOnEscape(onClose);
  return (
    <div className="img-att-full" onMouseDown={(event) => event.target === event.currentTarget && onClose()}>
      <div className="img-att-full-panel">
        <div className="img-att-full-head">
          <span>{item.filename}</span>
          <button type="button" onClick={onDownload}>
            {translate('Download')}
          </button>
          <button type="button" onClick={onClose}>
            {translate('Close (Esc)')}
          </button>
        </div>
        <img src={item.data_url} alt={item.filename} style={{ maxHeight: '78vh', maxWidth: '100%' }} />
      </div>
    </div>
  );
}
